#pragma once
// GLSL 3.30 sources of the renderer's programs. Colours are linear; each program writes its
// output through Display (kEncode, then kGrade, then the widgets' tint) so the sky, the lit world
// and the ribbons match.
// A program is built from parts, in order (GlProgram::Build): kVersion, its switches (kGraded),
// the shared pieces it needs, then its own main. Pieces a later look would add to (the ground's
// colour, the sky, the shadow lookup, fog) are each one function in one place. The ground, the
// water and the sky read their detail from one tiling noise picture (NoiseTexture).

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

// How many shadow-map lookups a lit pixel makes (QualitySettings::ShadowTapsFor): one of these
// switches comes before kShadowLookup. ShadowTapsSwitch picks it.
inline constexpr const char* kShadowTaps1 = "#define SHADOW_TAPS 1\n";
inline constexpr const char* kShadowTaps4 = "#define SHADOW_TAPS 4\n";
inline const char* ShadowTapsSwitch(int taps) { return taps >= 4 ? kShadowTaps4 : kShadowTaps1; }

// The sun's share at a point of the shadow map (its 0..1 coordinates, the depth already biased),
// 1 outside the map. Every lookup is a comparison the map's linear filter blends over the four
// nearest texels (2 x 2 percentage-closer filtering in one lookup); 4 lookups at the corners of
// a texel-and-a-half square blend an edge smoothly over about 3 texels. In software GL each
// lookup costs about as much as the rest of a vertex-lit pixel (4 of them took an eighth off a
// level's frame rate, and moving a single lookup about per pixel to break up the texels' steps
// as much), hence one up to the default level.
inline constexpr const char* kShadowLookup = R"(
uniform sampler2DShadow uShadow;
uniform float uShadowTexel;  // one texel of the map, in its coordinates (1 / its size)
float ShadowAt(vec3 p) {
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS >= 4
    float d = 0.75 * uShadowTexel;
    return 0.25 * (texture(uShadow, vec3(p.x - d, p.y - d, p.z)) + texture(uShadow, vec3(p.x + d, p.y - d, p.z)) +
                   texture(uShadow, vec3(p.x - d, p.y + d, p.z)) + texture(uShadow, vec3(p.x + d, p.y + d, p.z)));
#else
    return texture(uShadow, p);
#endif
}
)";

// The noise picture (NoiseTexture) the ground, the water and the clouds read detail from.
inline constexpr const char* kNoise = R"(
uniform sampler2D uNoise;
)";

// Lit meshes (instanced), worked out per pixel: sun with a PCF shadow lookup, ambient light from
// the sky, distance fog, and a sun glint (water). Used for textured batches and water.
// Parts: kVersion, kLitInputs, kLitVertex | kVersion, [kGraded,] a taps switch, kLight, kShadowLookup,
// kEncode, kGrade, kLitFragment.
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
uniform float uShadowOn;
uniform float uSpecular;
out vec4 fragColor;
float Shadow(vec3 n) {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    float bias = 0.0004 + 0.0012 * (1.0 - clamp(dot(n, uToSun), 0.0, 1.0));
    return ShadowAt(vec3(p.xy, p.z - bias));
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
// Parts: kVersion, [kGraded,] [kTerrain,] kLitInputs, kLight, kEncode, kGrade, kVertexLitVertex |
// kVersion, a taps switch, kShadowLookup, kVertexLitFragment.
inline constexpr const char* kVertexLitVertex = R"(
uniform float uShadowOn;
out vec3 vShaded;
out vec3 vSunlit;
out float vAlpha;
out vec4 vLight;
#ifdef TERRAIN
uniform sampler2D uNoise;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iModel) * aNormal);
    vec4 base = vec4(aColor, 1.0) * iColor;
#ifdef TERRAIN
    // Wide fields are not one colour: patches of the noise picture some 40 m across turn the
    // ground lusher or drier and a little lighter or darker, read at the corners (their size is
    // ten cells and more, so the faces' blend between corners draws them smoothly).
    vec2 patches = textureLod(uNoise, world.xz * (1.0 / 170.0), 1.0).rg;
    base.rgb *= mix(vec3(0.8, 1.0, 0.84), vec3(1.22, 1.06, 0.76), patches.r) * (0.84 + 0.32 * patches.g);
#endif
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
out vec4 fragColor;
void main() {
    float lit = ShadowAt(vLight.xyz * 0.5 + 0.5);
    fragColor = vec4(mix(vShaded, vSunlit, lit), vAlpha);
}
)";

// The switch that builds kVertexLitVertex for terrain chunks: each corner's colour (grass,
// earth, rock or snow by its face's slope and height, TerrainMesh::GroundColor) is varied by the
// noise picture's wide patches. Per corner, not per pixel: the fragment is kVertexLitFragment's,
// so the ground's detail costs the fragments nothing.
inline constexpr const char* kTerrain = "#define TERRAIN\n";

// Water: the lit vertex (kLitVertex) and a surface of its own, per pixel. Two layers of the
// noise picture drift across each other with the game's clock; their values tilt the surface's
// normal, which moves the sun's glint and the sky's reflection (stronger at a glancing view).
// Where a terrain lies under the water, its height texture (TerrainChunks) gives the depth under
// each pixel: the water turns lighter and clearer over the shallows and foams in a band along the
// shore, whose edge the ripples move.
// Parts: kVersion, kLitInputs, kLitVertex | kVersion, [kGraded,] a taps switch, kLight,
// kShadowLookup, kNoise, kEncode, kGrade, kWaterFragment.
inline constexpr const char* kWaterFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vLight;
uniform float uShadowOn;
uniform float uTime;         // game seconds (wrapped every hour)
uniform vec3 uSkyColor;      // what the surface mirrors: the sky between the horizon and the top
uniform sampler2D uGround;   // the terrain's heights in metres, when uGroundOn
uniform vec4 uGroundPlace;   // texture coordinates = world xz * .xy + .zw
uniform float uGroundY;      // world height of the heights' zero
uniform float uGroundOn;
out vec4 fragColor;
void main() {
    vec2 at = vWorld.xz;
    vec2 wide = texture(uNoise, at * (1.0 / 15.0) + uTime * vec2(0.010, 0.006)).rg;
    vec2 fine = texture(uNoise, at * (1.0 / 4.5) - uTime * vec2(0.007, 0.019)).rg;
    vec2 slope = (wide - 0.5) * 0.5 + (fine - 0.5) * 0.32;
    vec3 n = normalize(vec3(slope.x, 1.0, slope.y));
    vec3 toEye = uCameraPosition - vWorld;
    float distance = length(toEye);
    vec3 eye = toEye / distance;
    float depth = 50.0;
    if (uGroundOn > 0.5) depth = vWorld.y - uGroundY - texture(uGround, at * uGroundPlace.xy + uGroundPlace.zw).r;
    float deep = smoothstep(0.0, 2.2, depth);
    float sun = max(dot(n, uToSun), 0.0);
    if (uShadowOn > 0.5) {
        vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
        sun *= ShadowAt(vec3(p.xy, p.z - 0.0008));
    }
    vec3 body = mix(vColor.rgb * 1.7 + vec3(0.04, 0.07, 0.05), vColor.rgb, deep);
    vec3 ambient = mix(uGroundAmbient, uAmbient, 0.8);
    vec3 color = body * (ambient + uSunColor * sun * 0.7);
    float glance = 1.0 - max(dot(n, eye), 0.0);
    float mirror = 0.04 + 0.55 * glance * glance * glance * glance * glance;
    color = mix(color, uSkyColor, mirror);
    vec3 h = normalize(uToSun + eye);
    color += uSunColor * 1.4 * pow(max(dot(n, h), 0.0), 90.0) * sun;
    // The shore: foam in a band a metre or two wide where the bed rises to the surface (on a
    // level bed there is none), its edge moved by the ripples. The bed's slope is the depth's
    // change across the pixel over the ground's.
    float bed = fwidth(depth) / max(length(fwidth(at)), 1e-4);
    float band = min(0.3 + 0.35 * fine.x, 2.5 * bed);
    float foam = (1.0 - smoothstep(0.5 * band, band, depth)) * (0.55 + 0.45 * wide.y);
    color = mix(color, vec3(0.92, 0.95, 0.97) * (ambient + uSunColor * max(uToSun.y, 0.0)), foam);
    float alpha = mix(vColor.a * 0.7, vColor.a, deep);
    alpha = max(alpha, mirror);
    alpha = max(alpha, foam) * smoothstep(0.0, 0.05, depth);
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog);
    fragColor = vec4(Display(color), alpha);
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

// The gradient from the horizon up; the sun in the sun's direction, a disc about two degrees
// across with a soft rim and a glow around it; clouds: one lookup of the noise picture (its two
// channels mixed) laid on a sky-high plane over the camera, drifting with the game's clock, as many as
// uCloudCover asks, thinning toward the horizon and lit brighter on the sun's side.
// Parts: kVersion, [kGraded,] kNoise, kEncode, kGrade, kSkyFragment.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uTime;        // game seconds (wrapped every hour)
uniform float uCloudCover;  // 0 clear .. 1 overcast
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(ray.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uTop, pow(up, 0.55));
    float toSun = max(dot(ray, uToSun), 0.0);
    color += uSunColor * (pow(toSun, 12.0) * 0.18 + pow(toSun, 300.0) * 0.35);
    float disc = smoothstep(0.99982, 0.99990, toSun);
    vec2 place = ray.xz / (up + 0.1);
    vec2 noise = texture(uNoise, place * 0.45 + uTime * vec2(0.0030, 0.0011)).rg;
    float density = noise.r * 0.78 + noise.g * 0.22;
    float edge = mix(0.74, 0.26, uCloudCover);
    float cloud = smoothstep(edge - 0.08, edge + 0.16, density) * smoothstep(0.0, 0.22, up) * step(0.001, uCloudCover);
    vec3 cloudColor = mix(uHorizon * 0.8, vec3(1.0), clamp(0.6 + 2.0 * (density - edge), 0.0, 1.0)) +
                      uSunColor * pow(toSun, 6.0) * 0.3;
    color = mix(color, cloudColor, cloud * 0.92);
    color += uSunColor * disc * 3.0 * (1.0 - cloud);
    color = mix(uFogColor, color, smoothstep(-0.08, 0.06, ray.y));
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
