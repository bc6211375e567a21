/*
 * Holds the shader text for three programs: lit surfaces, a depth-only pass and a gradient sky. A
 * lit vertex goes through its instance's model matrix, then hands on either world position, normal
 * and colour for lighting per pixel, or with VERTEX_LIT a colour that is already lit. Both stages
 * of a program need the same defines, because the outputs of one are matched by name to the inputs
 * of the other. The depth pair reads its attributes at the same locations as the lit pair, so one
 * vertex array serves both. The sky reads no attributes and builds its triangle from gl_VertexID
 * alone.
 */
#include "engine/render/GlShaders.h"

namespace engine {

// Variants are picked by #define lines placed before these sources (LitVariant::Defines): light counts are
// constants so the loops unroll, and features a draw does not use are not compiled in, because a software
// rasteriser pays for every instruction of every pixel.
// Attributes 4-7 and 8-10 are per instance: the model matrix and the normal matrix.
const char* const GlShaders::LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;

uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
#ifdef SHADOW
// World to shadow-map texture space, and the offset in metres along the normal that keeps lit faces off
// their own depth.
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vShadowCoord;
#endif

out vec2 vUv;
#ifdef VERTEX_LIT
// Lit per corner: ambient and directional light only, no shadow, one-sided. Flat-shaded faces come out as
// they would per pixel; the pixel is left a texture tap and the fog.
uniform vec4 uColor;
#ifdef LIT
uniform vec3 uAmbient;
#if DIRECTIONAL_COUNT > 0
uniform vec3 uToLight[DIRECTIONAL_COUNT];
uniform vec3 uDirectionalColor[DIRECTIONAL_COUNT];
#endif
#endif
#ifdef FOG
uniform vec3 uCameraPosition;
out float vFogDistance;
#endif
out vec4 vLitColor;
#else
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
#endif
#ifdef SPLAT
out vec2 vMeshUv;
#endif

void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#ifdef VERTEX_LIT
    vec4 base = uColor * aColor;
#ifdef LIT
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < DIRECTIONAL_COUNT; ++i) light += uDirectionalColor[i] * max(dot(n, uToLight[i]), 0.0);
    base.rgb *= light;
#endif
    vLitColor = base;
#ifdef FOG
    vFogDistance = length(world.xyz - uCameraPosition);
#endif
#else
    vWorldPosition = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = aColor;
#endif
#ifdef SPLAT
    vMeshUv = aUv;
#endif
#ifdef SHADOW
    vec3 n = normalize(vNormal);
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

// The order of steps matters: tint, splat layers and texture make the base colour, cut-out
// discards before any lighting is paid for, then come light, highlight, emission and fog, so
// glowing surfaces fade into fog too. Splat layers are divided by the sum of their weights, so
// weights 0.5 and 0.5 or 0.25 and 0.25 give the same mix. Only directional light 0 is shadowed and
// makes a highlight. Point light falls off squared: at 5 of range 10, fade is 0.5 and a quarter
// remains. With fog from 20 to 100, a pixel at 40 keeps (100 - 40) / 80 = 0.75 of its colour.
const char* const GlShaders::LIT_FRAGMENT = R"(
in vec2 vUv;
uniform vec3 uEmission;
#ifdef VERTEX_LIT
in vec4 vLitColor;
#ifdef FOG
in float vFogDistance;
#endif
#else
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
#endif
#ifdef TEXTURE
uniform sampler2D uTexture;
#endif
#ifdef CUTOUT
uniform float uAlphaCutoff;
#endif
#ifdef SPLAT
in vec2 vMeshUv;
uniform sampler2D uSplatControl;
uniform sampler2D uSplatLayer0;
uniform sampler2D uSplatLayer1;
uniform sampler2D uSplatLayer2;
uniform sampler2D uSplatLayer3;
uniform vec2 uSplatTiling[4];
#endif
#if defined(LIT) && !defined(VERTEX_LIT)
uniform vec3 uAmbient;
#if DIRECTIONAL_COUNT > 0
uniform vec3 uToLight[DIRECTIONAL_COUNT];
uniform vec3 uDirectionalColor[DIRECTIONAL_COUNT];
#endif
#if POINT_COUNT > 0
uniform vec4 uPointPositionRange[POINT_COUNT];
uniform vec3 uPointColor[POINT_COUNT];
#endif
#if SPOT_COUNT > 0
uniform vec4 uSpotPositionRange[SPOT_COUNT];
uniform vec3 uSpotColor[SPOT_COUNT];
// xyz: the way the spot shines; w: cosine of half the outer angle.
uniform vec4 uSpotDirection[SPOT_COUNT];
// 1 / (cos half inner - cos half outer): the soft edge.
uniform float uSpotEdge[SPOT_COUNT];
#endif
#ifdef SPECULAR
// Strength, exponent.
uniform vec2 uSpecular;
#endif
#ifdef SHADOW
in vec3 vShadowCoord;
uniform highp sampler2DShadow uShadowMap;
// Texel size, then start and end of the fade-out towards the shadow distance.
uniform vec3 uShadowParams;
#endif
#endif
#if !defined(VERTEX_LIT) && (defined(FOG) || defined(SPECULAR) || defined(SHADOW))
uniform vec3 uCameraPosition;
#endif
#ifdef FOG
uniform vec3 uFog;
uniform vec3 uFogColor;
#endif

out vec4 fragColor;

#ifdef SHADOW
// The map covers the view up to the shadow distance, where the shadow has faded out, so no pixel that
// counts falls outside it. One filtered tap: linear filtering compares and blends 2x2 texels. The fade is
// per pixel: one large triangle may span the whole distance.
float SunVisibility() {
    float dist = length(vWorldPosition - uCameraPosition);
    float fade = clamp((dist - uShadowParams.y) / max(uShadowParams.z - uShadowParams.y, 1e-4), 0.0, 1.0);
    return mix(texture(uShadowMap, vShadowCoord), 1.0, fade);
}
#endif

void main() {
#ifdef VERTEX_LIT
    vec4 base = vLitColor;
#else
    vec4 base = uColor * vColor;
#endif
#ifdef SPLAT
    vec4 w = texture(uSplatControl, vMeshUv);
    vec4 layers = texture(uSplatLayer0, vMeshUv * uSplatTiling[0]) * w.r +
                  texture(uSplatLayer1, vMeshUv * uSplatTiling[1]) * w.g +
                  texture(uSplatLayer2, vMeshUv * uSplatTiling[2]) * w.b +
                  texture(uSplatLayer3, vMeshUv * uSplatTiling[3]) * w.a;
    base.rgb *= layers.rgb / max(w.r + w.g + w.b + w.a, 1e-4);
#endif
#ifdef TEXTURE
    base *= texture(uTexture, vUv);
#endif
#ifdef CUTOUT
    if (base.a < uAlphaCutoff) discard;
    base.a = 1.0;
#endif
    vec3 rgb = base.rgb;
#if defined(LIT) && !defined(VERTEX_LIT)
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
#if DIRECTIONAL_COUNT > 0
#ifdef SHADOW
    float sun = SunVisibility();
#else
    float sun = 1.0;
#endif
    float sunDiffuse = max(dot(n, uToLight[0]), 0.0);
    light += uDirectionalColor[0] * sunDiffuse * sun;
    for (int i = 1; i < DIRECTIONAL_COUNT; ++i) light += uDirectionalColor[i] * max(dot(n, uToLight[i]), 0.0);
#endif
#if POINT_COUNT > 0
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 d = uPointPositionRange[i].xyz - vWorldPosition;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointPositionRange[i].w, 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
    }
#endif
#if SPOT_COUNT > 0
    for (int i = 0; i < SPOT_COUNT; ++i) {
        vec3 d = uSpotPositionRange[i].xyz - vWorldPosition;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fade = clamp(1.0 - dist / uSpotPositionRange[i].w, 0.0, 1.0);
        float cone = clamp((dot(-l, uSpotDirection[i].xyz) - uSpotDirection[i].w) * uSpotEdge[i], 0.0, 1.0);
        light += uSpotColor[i] * max(dot(n, l), 0.0) * fade * fade * cone * cone;
    }
#endif
    rgb *= light;
#if defined(SPECULAR) && DIRECTIONAL_COUNT > 0
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 h = normalize(uToLight[0] + toEye);
    rgb += uDirectionalColor[0] * (uSpecular.x * pow(max(dot(n, h), 0.0), uSpecular.y) * sun *
                                   step(0.0, sunDiffuse - 1e-4));
#endif
#endif
    rgb += uEmission;
#ifdef FOG
#ifdef VERTEX_LIT
    float fogDist = vFogDistance;
#else
    float fogDist = length(vWorldPosition - uCameraPosition);
#endif
    float keep = clamp((uFog.z - fogDist) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
    rgb = mix(uFogColor, rgb, keep);
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// Depth only; cut-out materials drop their holes here too so their shadows have them.
const char* const GlShaders::SHADOW_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
#ifdef CUTOUT
uniform vec4 uUvTransform;
out vec2 vUv;
out float vAlpha;
#endif
void main() {
#ifdef CUTOUT
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vAlpha = aColor.a;
#endif
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Without CUTOUT nothing is discarded and the depth comes from the triangle itself; TEXTURE has an
// effect only together with CUTOUT. The alpha is the same product the lit shader tests: material
// alpha times vertex alpha times texture alpha. For the holes in a shadow to match those in the
// surface, uAlpha and uAlphaCutoff must therefore hold the values the lit pass uses, with uAlpha
// equal to the alpha of uColor. For example 0.8 * 1.0 * 0.5 = 0.4 is discarded at a cutoff of 0.5,
// while an alpha equal to the cutoff is kept.
const char* const GlShaders::SHADOW_FRAGMENT = R"(
#ifdef CUTOUT
in vec2 vUv;
in float vAlpha;
uniform float uAlpha;
uniform float uAlphaCutoff;
#ifdef TEXTURE
uniform sampler2D uTexture;
#endif
#endif
out vec4 fragColor;
void main() {
#ifdef CUTOUT
    float a = uAlpha * vAlpha;
#ifdef TEXTURE
    a *= texture(uTexture, vUv).a;
#endif
    if (a < uAlphaCutoff) discard;
#endif
    fragColor = vec4(1.0);
}
)";

// One triangle that covers the screen at the far plane; the view ray of each pixel picks the gradient colour.
const char* const GlShaders::SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const GlShaders::SKY_FRAGMENT = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(dir.y, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uZenith, sqrt(smoothstep(0.0, 1.0, up))), 1.0);
}
)";

}  // namespace engine
