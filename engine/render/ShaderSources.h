#pragma once
// GLSL 3.30 sources of the renderer's programs. Colours are linear; each program writes its
// output through Display (kEncode, then kGrade, then the widgets' tint) so the sky, the lit world
// and the ribbons match.
// A program is built from parts, in order (GlProgram::Build): kVersion, its switches (kGraded),
// the shared pieces it needs, then its own main. Pieces a later look would add to (the ground's
// colour, the sky, the shadow lookup, fog) are each one function in one place.

namespace engine::ShaderSources {

inline constexpr const char* kVersion = "#version 330 core\n";

inline constexpr const char* kEncode = R"(
// Linear to display: x^(1/2.2) within 1/100 from a square root and a blend, far cheaper than pow
// in software GL, where the fragment shaders are the frame's whole cost.
vec3 Encode(vec3 c) { c = max(c, vec3(0.0)); return 1.1545 * sqrt(c) - 0.1545 * c; }
)";

// The switch that builds a program's graded variant: with it, Display grades what Encode gives
// through the look-up-table strip, as PostEffects' grading pass would over the finished image, so
// a frame whose only full-screen pass is the pipeline's grading needs no pass at all.
inline constexpr const char* kGraded = "#define GRADED\n";

// The colour grading of a look-up-table strip of N tiles of N x N texels (PostEffects): red across
// a tile, green down it, blue from tile to tile, blended between the two nearest tiles. Works on
// display colours. Needs kEncode before it.
inline constexpr const char* kGrade = R"(
#ifdef GRADED
uniform sampler2D uLut;
uniform vec3 uLutShape;  // the strip's width (N * N texels), its tile size N, the contribution 0..1
vec2 LutPlace(vec3 c, float tile, float n) {
    return vec2((tile * n + 0.5 + c.r * (n - 1.0)) / uLutShape.x, (0.5 + c.g * (n - 1.0)) / n);
}
vec3 Grade(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    float n = uLutShape.y;
    float blue = c.b * (n - 1.0);
    float low = floor(blue);
    float high = min(low + 1.0, n - 1.0);
    vec3 graded = mix(textureLod(uLut, LutPlace(c, low, n), 0.0).rgb,
                      textureLod(uLut, LutPlace(c, high, n), 0.0).rgb, blue - low);
    return mix(c, graded, uLutShape.z);
}
#else
vec3 Grade(vec3 c) { return c; }
#endif
// A plain colour the window's widgets would lay over the whole picture, mixed in here instead
// (alpha 0: none). Last, as the widgets come after every pass.
uniform vec4 uTint;
vec3 Display(vec3 c) { return mix(Grade(Encode(c)), uTint.rgb, uTint.a); }
)";

// What both lit programs' vertex shaders read: the mesh's vertex, the instance's placement and
// colour, the view and the sun's box.
inline constexpr const char* kLitInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
)";

// The light both lit programs work out (per pixel in kLit, per vertex in kVertexLit).
inline constexpr const char* kLight = R"(
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
)";

// Lit meshes (instanced), worked out per pixel: sun with a PCF shadow lookup, ambient light from
// the sky, distance fog, and a sun glint (water). Used for textured batches and water.
// Parts: kVersion, kLitInputs, kLitVertex | kVersion, [kGraded,] kLight, kEncode, kGrade, kLitFragment.
inline constexpr const char* kLitVertex = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vLight;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iModel) * aNormal;
    vColor = vec4(aColor, 1.0) * iColor;
    vUv = aUv;
    // Normal offset: look the shadow up a little off the surface, so faces do not shadow themselves.
    vLight = uLightViewProj * vec4(world.xyz + normalize(vNormal) * 0.12, 1.0);
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vLight;
uniform sampler2D uTexture;
uniform float uTextured;  // 0: the batch has no texture and the (white) lookup is skipped
uniform sampler2DShadow uShadow;
uniform float uShadowOn;
uniform float uSpecular;
out vec4 fragColor;
float Shadow(vec3 n) {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0004 + 0.0012 * (1.0 - clamp(dot(n, uToSun), 0.0, 1.0));
    // One comparison lookup: the shadow texture's linear filter blends the four nearest texels
    // (2 x 2 percentage-closer filtering), a quarter of the cost of four taps in software GL.
    return texture(uShadow, vec3(p.xy, p.z - bias));
}
void main() {
    vec3 n = normalize(vNormal);
    vec4 base = uTextured > 0.5 ? vColor * texture(uTexture, vUv) : vColor;
    float sun = max(dot(n, uToSun), 0.0) * Shadow(n);
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    vec3 color = base.rgb * (ambient + uSunColor * sun);
    vec3 toEye = uCameraPosition - vWorld;
    float distance = length(toEye);
    if (uSpecular > 0.0) {
        vec3 h = normalize(uToSun + toEye / distance);
        color += uSunColor * uSpecular * pow(max(dot(n, h), 0.0), 80.0) * sun;
    }
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog);
    fragColor = vec4(Display(color), base.a);
}
)";

// Lit meshes without a texture or a glint (most of the world): the same light as kLit, worked out
// per vertex. Faces are flat-shaded, so the sun and ambient terms are the same at every point of a
// face anyway; fog follows the distance at the corners. The fragment shader only looks the shadow
// up and blends between the face's shadowed and sunlit colours, which software GL runs far faster.
// The graded variant grades both colours at the corners, so grading costs the fragments nothing.
// Parts: kVersion, [kGraded,] kLitInputs, kLight, kEncode, kGrade, kVertexLitVertex | kVersion,
// kVertexLitFragment.
inline constexpr const char* kVertexLitVertex = R"(
uniform float uShadowOn;
out vec3 vShaded;
out vec3 vSunlit;
out float vAlpha;
out vec4 vLight;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iModel) * aNormal);
    vec4 base = vec4(aColor, 1.0) * iColor;
    float facing = dot(n, uToSun);
    vec3 ambient = base.rgb * mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    vec3 sunlit = ambient + base.rgb * uSunColor * max(facing, 0.0);
    float fog = clamp((distance(uCameraPosition, world.xyz) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fog *= fog;
    vShaded = Display(mix(ambient, uFogColor, fog));
    vSunlit = Display(mix(sunlit, uFogColor, fog));
    vAlpha = base.a;
    // Normal offset and a slope bias, as kLit does; the sun's box is orthographic (w = 1).
    vLight = uLightViewProj * vec4(world.xyz + n * 0.12, 1.0);
    vLight.z -= 2.0 * (0.0004 + 0.0012 * (1.0 - clamp(facing, 0.0, 1.0)));
    // With shadows off the lookup falls outside the map, which reads as sunlit.
    if (uShadowOn < 0.5) vLight = vec4(-2.0, -2.0, 0.0, 1.0);
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kVertexLitFragment = R"(
in vec3 vShaded;
in vec3 vSunlit;
in float vAlpha;
in vec4 vLight;
uniform sampler2DShadow uShadow;
out vec4 fragColor;
void main() {
    vec3 p = vLight.xyz * 0.5 + 0.5;
    float lit = p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0 ? 1.0 : texture(uShadow, p);
    fragColor = vec4(mix(vShaded, vSunlit, lit), vAlpha);
}
)";

// Depth only, from the sun, for the shadow map.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky: a full-screen triangle behind everything, the gradient read along each pixel's ray.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 0.9999, 1.0);
}
)";

// Parts: kVersion, [kGraded,] kEncode, kGrade, kSkyFragment.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(ray.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uTop, pow(up, 0.55));
    color = mix(uFogColor, color, smoothstep(-0.08, 0.06, ray.y));
    float toSun = max(dot(ray, uToSun), 0.0);
    color += uSunColor * (pow(toSun, 900.0) * 3.0 + pow(toSun, 12.0) * 0.18);
    fragColor = vec4(Display(color), 1.0);
}
)";

// Unlit, blended geometry built each frame: line ribbons and particle billboards, with fog.
inline constexpr const char* kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Parts: kVersion, [kGraded,] kEncode, kGrade, kUnlitFragment.
inline constexpr const char* kUnlitFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uRound;
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    if (uRound > 0.5) {
        float r = length(vUv * 2.0 - 1.0);
        base.a *= clamp((1.0 - r) * 4.0, 0.0, 1.0);
    }
    float distance = length(uCameraPosition - vWorld);
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    vec3 color = mix(base.rgb, uFogColor, fog * fog);
    fragColor = vec4(Display(color), base.a);
}
)";

}  // namespace engine::ShaderSources
