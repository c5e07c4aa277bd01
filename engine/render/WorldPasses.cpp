/*
 * Turns one Frame into GL calls. Draw uploads the instances first, because the shadow maps and the
 * batches read the same buffer, then sets the target and runs its passes through depth, blend and
 * cull state that it switches between them. The private passes rely on that state and on texture
 * unit 0 being the active one, so a step that selects another unit puts unit 0 back. Uniforms
 * shared by the lit programs are set once per frame, before any batch is drawn. Create must
 * succeed before Draw, and Release drops what Create made.
 */
#include "engine/render/WorldPasses.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// Texture units: 0 the batch's texture, 1 the shadow map, 2 the grading table (PostEffects),
// 3 the noise picture, 4 the terrain's heights under the water.
constexpr int kNoiseUnit = 3;
constexpr int kGroundUnit = 4;

// glUniform calls write to the program in use, not to the one passed here, so
// glUseProgram(program.id()) has to come first.
void Uniform(const GlProgram& program, const char* name, const Vector3& value)
{
    glUniform3fv(program.Uniform(name), 1, glm::value_ptr(value));
}

void Uniform(const GlProgram& program, const char* name, const Matrix4& value)
{
    // GL_FALSE means no transpose: glm already stores matrices column by column, as GL reads them.
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace

void WorldPasses::Draw(const Frame& frame, FrameStats& stats)
{
    if (frame.camera) {
        // Must precede the shadow draw, which is handed the same instance buffer.
        UploadInstances(frame.instances);
        if (frame.shadowsOn)
            frame.shadows.Draw(programs_.shadow(), instanceBuffer_, stats);
    }
    // Target and viewport are set after the shadow maps, so whatever that step left bound does not
    // matter to the world.
    glBindFramebuffer(GL_FRAMEBUFFER, frame.plan.framebuffer);
    glViewport(0, 0, frame.plan.width, frame.plan.height);
    // Every pixel the world covers is drawn over; the clear shows only without a camera.
    const Vector3 clear = glm::mix(frame.air.fogColor, Vector3(frame.tint), frame.tint.a);
    // The tint's alpha sets its share: at 0.25 the clear is three quarters fog colour and one
    // quarter tint, at 0 plain fog.
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.camera)
        return;
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a fragment at exactly the cleared depth of 1 pass, which the default GL_LESS
    // would reject.
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
    glBindTexture(GL_TEXTURE_2D, noise_.texture());
    glActiveTexture(GL_TEXTURE0);
    const WorldPrograms::Lit& lit = Lit(frame);
    // A program keeps its uniform values while others are in use, so DrawBatches and DrawWater can
    // switch programs later without sending the light again.
    SetLitUniforms(frame, Pick(frame, lit.vertexLit));
    SetLitUniforms(frame, Pick(frame, lit.terrain));
    SetLitUniforms(frame, Pick(frame, lit.water));
    SetLitUniforms(frame, Pick(frame, lit.lit));
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    DrawBatches(frame, false, stats);
    glDisable(GL_CULL_FACE);
    // The sky after the opaque world: the depth test leaves only the pixels nothing covers to shade.
    DrawSky(frame, stats);
    // From here on colours blend over what is already there. Depth is still tested, so opaque
    // geometry hides these passes, but not written, so they do not hide one another. Water is
    // drawn with culling still off, which shows both its sides.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawWater(frame, stats);
    glEnable(GL_CULL_FACE);
    DrawBatches(frame, true, stats);
    glDisable(GL_CULL_FACE);
    DrawDynamic(frame, stats);
    // glClear obeys the depth mask: left off, it would keep the next frame's clear from resetting
    // the depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void WorldPasses::Clear(int width, int height, const glm::vec4& colour)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // The colour's own alpha is not used; the window is cleared opaque.
    glClearColor(colour.r, colour.g, colour.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool WorldPasses::Create(std::string& error)
{
    // Programs come first, so a failed build returns before the noise picture, the vertex array or
    // the buffer is made.
    if (!programs_.Create(error))
        return false;
    noise_.Create();
    baseInstance_ = GpuMesh::HasBaseInstance();
    // A core context refuses to draw without a vertex array bound, even for the sky, which reads
    // no vertex attributes.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

void WorldPasses::Release()
{
    programs_.Release();
    noise_.Release();
    if (emptyVao_)
        glDeleteVertexArrays(1, &emptyVao_);
    if (instanceBuffer_)
        glDeleteBuffers(1, &instanceBuffer_);
    emptyVao_ = instanceBuffer_ = 0;
    instanceCapacity_ = 0;  // a buffer made by a later Create holds nothing yet
}

// Refills the shared buffer from its start, so Batch::first can index it directly. An empty list
// uploads nothing.
void WorldPasses::UploadInstances(const std::vector<GpuInstance>& instances)
{
    const std::size_t bytes = instances.size() * sizeof(GpuInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (instances.size() > instanceCapacity_) {
        // Capacity counts instances, not bytes, and doubles the need with a floor of 256: 100
        // instances reserve 256, a later 300 reserve 600, and the buffer then stays until 601 are
        // needed. Reallocating drops the old contents, which is harmless because the whole list is
        // written below.
        instanceCapacity_ = std::max<std::size_t>(instances.size() * 2, 256);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(GpuInstance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void WorldPasses::DrawSky(const Frame& frame, FrameStats& stats)
{
    const GlProgram& sky = programs_.sky(frame.plan.lut != 0);
    glUseProgram(sky.id());
    Uniform(sky, "uInverseViewProj", glm::inverse(frame.view.viewProjection));
    Uniform(sky, "uCameraPosition", frame.view.position);
    Uniform(sky, "uTop", frame.air.skyTop);
    Uniform(sky, "uHorizon", frame.air.skyHorizon);
    Uniform(sky, "uFogColor", frame.air.fogColor);
    Uniform(sky, "uToSun", frame.air.toSun);
    Uniform(sky, "uSunColor", frame.air.sunColor);
    glUniform1f(sky.Uniform("uTime"), frame.seconds);
    glUniform1f(sky.Uniform("uCloudCover"), frame.air.cloudCover);
    glUniform1i(sky.Uniform("uNoise"), kNoiseUnit);
    SetDisplay(frame, sky);
    // The sky leaves the depth buffer as the opaque batches made it, so the later passes are
    // tested against those alone.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    // One triangle with no vertex data behind it: the vertex shader has to derive the corners from
    // the vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

void WorldPasses::SetLitUniforms(const Frame& frame, const GlProgram& program)
{
    const bool shadows = frame.shadowsOn;
    // Both lit programs take the same light; uniforms a program lacks are location -1, ignored.
    glUseProgram(program.id());
    Uniform(program, "uViewProj", frame.view.viewProjection);
    Uniform(program, "uLightViewProj", frame.shadows.viewProjection());
    Uniform(program, "uToSun", frame.air.toSun);
    Uniform(program, "uSunColor", frame.air.sunColor);
    Uniform(program, "uAmbient", frame.air.ambient);
    // The ground's ambient is 55% of the general one: 0.4 becomes 0.22.
    Uniform(program, "uGroundAmbient", frame.air.ambient * 0.55f);
    Uniform(program, "uCameraPosition", frame.view.position);
    Uniform(program, "uFogColor", frame.air.fogColor);
    // Fog ends no later than the far clip plane: with fogEnd 1500 and farClip 1000 it ends at
    // 1000. DrawDynamic uses the same limit, so particles fade like the world behind them.
    glUniform2f(program.Uniform("uFog"), frame.air.fogStart, std::min(frame.air.fogEnd, frame.view.farClip));
    glUniform1f(program.Uniform("uShadowOn"), shadows ? 1.0f : 0.0f);
    // One texel as a fraction of the map's side, 1/2048 for a 2048 map; the floor of 1 prevents a
    // division by zero.
    glUniform1f(program.Uniform("uShadowTexel"), 1.0f / static_cast<float>(std::max(frame.shadowSize, 1)));
    glUniform1i(program.Uniform("uNoise"), kNoiseUnit);
    glUniform1f(program.Uniform("uSpecular"), 0.0f);
    glUniform1i(program.Uniform("uTexture"), 0);
    glUniform1i(program.Uniform("uShadow"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? frame.shadows.texture() : 0);
    // DrawBatches binds batch textures without choosing a unit, so unit 0 must be active again.
    glActiveTexture(GL_TEXTURE0);
    SetDisplay(frame, program);
}

void WorldPasses::SetDisplay(const Frame& frame, const GlProgram& program)
{
    // Sent before the early return, because the tint applies with or without grading.
    glUniform4fv(program.Uniform("uTint"), 1, glm::value_ptr(frame.tint));
    // The graded variants read the table on texture unit 2 (see PostEffects::Plan).
    if (!frame.plan.lut)
        return;
    glUniform1i(program.Uniform("uLut"), 2);
    glUniform3f(program.Uniform("uLutShape"), frame.plan.lutWidth, frame.plan.lutTile, frame.plan.contribution);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, frame.plan.lut);
    glActiveTexture(GL_TEXTURE0);
}

void WorldPasses::DrawBatches(const Frame& frame, bool transparent, FrameStats& stats)
{
    // Untextured batches light per vertex; a texture needs the per-pixel program.
    const GlProgram& lit = Pick(frame, Lit(frame).lit);
    const GlProgram& vertexLit = Pick(frame, Lit(frame).vertexLit);
    const GlProgram& terrain = Pick(frame, Lit(frame).terrain);
    // No valid program has id 0, so the first batch drawn always selects its program; after that,
    // neighbours sharing one skip the switch.
    GLuint current = 0;
    for (const Batch& batch : frame.batches) {
        // Water is left out of both the opaque and the blended call, whatever its transparent flag
        // says.
        if (batch.transparent != transparent || batch.water)
            continue;
        const bool textured = batch.texture != frame.white;
        // The texture is checked before the terrain flag, so a terrain batch with a texture of its
        // own uses the per-pixel program.
        const GLuint program = textured ? lit.id() : batch.terrain ? terrain.id() : vertexLit.id();
        if (program != current)
            glUseProgram(current = program);
        if (textured) {
            glUniform1f(lit.Uniform("uTextured"), 1.0f);
            glBindTexture(GL_TEXTURE_2D, batch.texture);
        }
        DrawInstanced(batch, instanceBuffer_, baseInstance_);
        ++stats.drawCalls;
        // Counts the mesh once per instance: 36 indices drawn 10 times add 120 triangles.
        stats.triangles += batch.mesh->indexCount() / 3 * batch.count;
    }
}

void WorldPasses::DrawWater(const Frame& frame, FrameStats& stats)
{
    // Light, fog and shadow values are already in this program from SetLitUniforms; only what
    // water alone needs is added here.
    const GlProgram& water = Pick(frame, Lit(frame).water);
    for (const Batch& batch : frame.batches) {
        if (!batch.water)
            continue;
        glUseProgram(water.id());
        glUniform1f(water.Uniform("uTime"), frame.seconds);
        // 55% horizon colour and 45% zenith colour.
        Uniform(water, "uSkyColor", glm::mix(frame.air.skyHorizon, frame.air.skyTop, 0.45f));
        // Without terrain the height texture is 0, and this switch tells the shader so.
        glUniform1f(water.Uniform("uGroundOn"), frame.ground.heights ? 1.0f : 0.0f);
        glUniform4fv(water.Uniform("uGroundPlace"), 1, glm::value_ptr(frame.ground.place));
        glUniform1f(water.Uniform("uGroundY"), frame.ground.baseY);
        glUniform1i(water.Uniform("uGround"), kGroundUnit);
        glActiveTexture(GL_TEXTURE0 + kGroundUnit);
        glBindTexture(GL_TEXTURE_2D, frame.ground.heights);
        glActiveTexture(GL_TEXTURE0);
        DrawInstanced(batch, instanceBuffer_, baseInstance_);
        ++stats.drawCalls;
        stats.triangles += batch.mesh->indexCount() / 3 * batch.count;
    }
}

// Sets the winding on each call, so a mirrored batch cannot affect the one after it.
void WorldPasses::DrawInstanced(const Batch& batch, GLuint instanceBuffer, bool baseInstance)
{
    // A front face runs clockwise on screen; a mirrored placement turns it counter-clockwise.
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    batch.mesh->DrawInstances(instanceBuffer, batch.first, batch.count, baseInstance);
}

// Returns before touching GL when there is nothing to draw. The unlit program is not among those
// SetLitUniforms fills, so its camera and fog values are sent here; blending and the depth mask
// come from Draw.
void WorldPasses::DrawDynamic(const Frame& frame, FrameStats& stats)
{
    if (frame.dynamic.empty())
        return;
    const GlProgram& unlit = programs_.unlit(frame.plan.lut != 0);
    glUseProgram(unlit.id());
    Uniform(unlit, "uViewProj", frame.view.viewProjection);
    Uniform(unlit, "uCameraPosition", frame.view.position);
    Uniform(unlit, "uFogColor", frame.air.fogColor);
    glUniform2f(unlit.Uniform("uFog"), frame.air.fogStart, std::min(frame.air.fogEnd, frame.view.farClip));
    SetDisplay(frame, unlit);
    frame.dynamic.Draw(unlit, stats);
}

}  // namespace engine
