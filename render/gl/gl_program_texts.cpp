#include "render/gl/gl_program_texts.h"

// clang-format off

const char* const kSurfaceVertexShaderText = R"(#define NUM_LIGHTS 8
// Surface vertex shader: eye-space normal and eye vector for the lights, world-space position
// and normal for the camera, reflection and shadow lookups.
uniform mat4 modelview_matrix;   // object to world
uniform mat4 normal_matrix;
uniform vec3 camera_position;
uniform int light_types[NUM_LIGHTS];

varying vec3 normal;
varying vec3 eyeVec;
varying vec4 fragPos;
varying vec3 fragNrm;
varying vec3 lightDir[NUM_LIGHTS];
varying vec3 tangent;
varying vec3 binormal;

void main()
{
    normal = gl_NormalMatrix * gl_Normal;
    vec4 eyePosition = gl_ModelViewMatrix * gl_Vertex;
    eyeVec = -eyePosition.xyz;
    fragPos = modelview_matrix * gl_Vertex;
    fragNrm = (normal_matrix * vec4(gl_Normal, 0.0)).xyz;

    // Light 0 is the ambient light. A directional light keeps its direction in the position.
    lightDir[0] = vec3(0.0);
    for (int i = 1; i < NUM_LIGHTS; ++i) {
        if (light_types[i] == 1)
            lightDir[i] = normalize(gl_LightSource[i].position.xyz);
        else
            lightDir[i] = gl_LightSource[i].position.xyz - eyePosition.xyz;
    }

    // A surface frame around the normal.
    vec3 axis = abs(normal.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    tangent = normalize(cross(axis, normal));
    binormal = cross(normal, tangent);

    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
)";

const char* const kSurfaceFragmentShaderText = R"(#define NUM_LIGHTS 8
// Surface fragment shader. Colour textures hold colours that are not premultiplied; they are
// premultiplied here, and the result is written un-premultiplied.
uniform sampler2D color_texture;
uniform sampler2D specular_texture;
uniform sampler2D bump_texture;
uniform sampler2D reflection_texture;
uniform sampler2D shadow_map;
uniform sampler2D color_texture2;
uniform sampler2D specular_texture2;
uniform sampler2D bump_texture2;
uniform sampler2D reflection_texture2;

uniform vec3 camera_position;
uniform int lighting_amount;          // 0 draws unlit
uniform float object_visibility;
uniform float color_amount;           // 1 shades; other values give shadow-only output
uniform float opacity_amount;
uniform float specular_amount;
uniform float specular_texture_amount;
uniform float bump_amount;
uniform vec2 bump_offset;             // one texel of the bump map
uniform float reflection_amount;
uniform int light_types[NUM_LIGHTS];  // 0 point, 1 directional, 2 spot, 3 ambient, -1 off

// The second material of a Fresnel blend; a negative start means no blend.
uniform float fresnel_falloff_start;
uniform float fresnel_falloff_end;
uniform float fresnel_falloff_tightness;
uniform float opacity_amount2;
uniform float specular_amount2;
uniform float specular_texture_amount2;
uniform float bump_amount2;
uniform vec2 bump_offset2;
uniform float reflection_amount2;

// The shadow map of one light (index 0 or less: none).
uniform mat4 shad_matrix;             // world to light camera
uniform int shad_light_index;
uniform float shad_darkness;
uniform float shadLx;
uniform float shadLy;
uniform float shadDx;
uniform float shadDy;
uniform float shadFocal;              // 0 for a directional light
uniform float shadDepth;
uniform float shadNear;
uniform float shadFar;
uniform float shadOffset;
uniform int shadFilterSize;
uniform int shadFilterSize2;
uniform int shadFilterSize2p1;
uniform float shadFilterScaleOffset;
uniform float shadFilterScaleOffsetSize;
uniform float shadFilter[121];

varying vec3 normal;
varying vec3 eyeVec;
varying vec4 fragPos;
varying vec3 fragNrm;
varying vec3 lightDir[NUM_LIGHTS];

const float kTop = 0.999999;
const float kPi = 3.14159265358979;

// The shadow factor: the weighted sum of a square of taps, each lit (its weight) or occluded
// (its weight times the darkness). Taps outside the map count as lit.
float shadowFactor()
{
    if (shad_light_index <= 0)
        return 1.0;
    vec4 p = shad_matrix * fragPos;
    p.z = -p.z;
    vec2 map;
    if (shadFocal > 0.0) {
        float k = p.z > 0.001 ? shadFocal / p.z : shadFocal;
        map = vec2(p.x * k + 0.5, p.y * k + 0.5);
    } else {
        map = vec2((p.x - shadLx) / shadDx, (p.y - shadLy) / shadDy);
    }
    float s = 0.0;
    for (int y = 0; y <= shadFilterSize2; ++y) {
        for (int x = 0; x <= shadFilterSize2; ++x) {
            vec2 tap = map - vec2(shadFilterScaleOffsetSize)
                     + vec2(float(x), float(y)) * shadFilterScaleOffset;
            float weight = shadFilterSize > 0 ? shadFilter[y * shadFilterSize2p1 + x] : 1.0;
            if (tap.x >= 0.0 && tap.x <= 1.0 && tap.y >= 0.0 && tap.y <= 1.0) {
                float z = texture2D(shadow_map, tap).r;
                // A spot light's depth buffer is perspective; a directional light's is linear.
                float depth = shadFocal > 0.0
                    ? 2.0 * shadNear * shadFar / (shadFar + shadNear - (2.0 * z - 1.0) * shadDepth)
                    : shadDepth * z;
                s += shadOffset + depth < p.z ? weight * shad_darkness : weight;
            } else {
                s += weight;
            }
        }
    }
    return s;
}

// Shades one material layer. `c` points from the fragment to the camera (world space), `E` is
// the eye vector. The first layer decides whether the surface faces away; `facingNormal`
// returns the layer's world-space normal after facing and bump.
vec4 shadeLayer(sampler2D colorTexture, sampler2D specularTexture, sampler2D bumpTexture,
                sampler2D reflectionTexture, float opacity, float specularAmount,
                float specularTextureAmount, float bump, vec2 bumpOffset, float reflection,
                vec3 c, vec3 E, float s, bool firstLayer, inout bool backFacing,
                out vec3 facingNormal)
{
    vec3 fn = normalize(fragNrm);
    vec3 n = normalize(normal);
    if (firstLayer && dot(c, fn) < -0.01)
        backFacing = true;
    if (backFacing) {
        fn = -fn;
        n = -n;
    }
    vec2 uv = gl_TexCoord[0].st;

    // Texture colour, premultiplied, faded by the object's visibility.
    vec4 t = texture2D(colorTexture, uv);
    t.rgb *= t.a;
    t *= object_visibility;

    // Bump: height differences of the bump map's alpha tilt both normals.
    if (bump != 0.0) {
        float h0 = texture2D(bumpTexture, uv).a;
        float hu = texture2D(bumpTexture, uv - vec2(bumpOffset.x, 0.0)).a;
        float hv = texture2D(bumpTexture, uv - vec2(0.0, bumpOffset.y)).a;
        float du = (h0 - hu) * 45.0 * bump;
        float dv = (h0 - hv) * 45.0 * bump;
        vec3 n0 = n;
        n = normalize(n + du * cross(fn, vec3(0.0, 1.0, 0.0)) - dv * cross(fn, vec3(1.0, 0.0, 0.0)));
        fn = normalize(fn + du * cross(n0, vec3(0.0, 1.0, 0.0)) - dv * cross(n0, vec3(1.0, 0.0, 0.0)));
    }

    // Lights 1 to 7.
    vec4 colour;
    vec4 specular = vec4(0.0);
    if (lighting_amount > 0) {
        vec3 lit = vec3(0.0);
        for (int i = 1; i < NUM_LIGHTS; ++i) {
            vec4 diffuse = gl_LightSource[i].diffuse;
            if (light_types[i] < 0 || diffuse.a <= 0.0)
                continue;
            vec4 C = diffuse.a * diffuse;
            vec3 L = normalize(lightDir[i]);
            float lambda = dot(n, L);
            float m = 1.0;
            if (light_types[i] == 2) {
                // Spot: the exponent holds the inner angle; a smooth step between the angles.
                float e = dot(normalize(gl_LightSource[i].spotDirection), -L);
                if (e > gl_LightSource[i].spotCosCutoff) {
                    float outer = gl_LightSource[i].spotCutoff;
                    float inner = gl_LightSource[i].spotExponent;
                    float a = degrees(acos(e));
                    if (inner < outer && a > inner) {
                        float f = 1.0 - (a - inner) / (outer - inner);
                        m *= 3.0 * f * f - 2.0 * f * f * f;
                    }
                } else {
                    m = 0.0;
                }
            }
            if (i == shad_light_index && s < 1.0)
                m *= s;
            if (m > 0.0 && lambda > 0.0)
                lit += m * lambda * C.rgb;
            if (m > 0.0 && specularAmount > 0.0) {
                // A rational function of the reflection cosine in place of a power of it.
                vec3 r = reflect(-L, n);
                float v = max(0.0, dot(r, E));
                float q = 0.25 * gl_FrontMaterial.shininess;
                float spec = v / (q - q * v + v) * m * specularAmount;
                if (spec > 0.0) {
                    specular.rgb += spec * diffuse.a * diffuse.rgb;
                    specular.a += spec * diffuse.a;
                }
            }
        }
        colour.rgb = lit * t.rgb + t.rgb * gl_FrontMaterial.ambient.rgb;
        colour.rgb = min(colour.rgb, t.rgb);
        colour.a = min(t.a, 1.0);
    } else {
        colour = t;
    }

    colour *= opacity;
    vec4 specularSample = specularTextureAmount > 0.0 ? texture2D(specularTexture, uv) : vec4(1.0);
    specularSample.rgb *= specularSample.a;
    float k = object_visibility * t.a;

    // Reflection: a spherical map looked up along the reflected view direction.
    if (reflection > 0.0) {
        float d = dot(c, fn);
        vec3 r2 = normalize(2.0 * d * fn - c);
        vec2 nxy = normalize(vec2(-r2.z, -r2.x));
        float u = atan(nxy.x, nxy.y);
        if (u < 0.0)
            u += 2.0 * kPi;
        u = 0.25 - u / (2.0 * kPi);
        if (u < 0.0)
            u += 1.0;
        float v = min((asin(r2.y) + 0.5 * kPi) / kPi, 1.0);
        vec4 R = texture2D(reflectionTexture, vec2(u, v));
        R.rgb *= R.a;
        R = opacity * R + (1.0 - opacity) * R;
        colour += R * reflection * k;
        colour = clamp(colour, 0.0, kTop);
    }

    // Specular map.
    if (specularAmount > 0.0 && specularSample.a > 0.0 && specular.a > 0.0)
        colour += specular * k * specularSample;

    facingNormal = fn;
    return colour;
}

void main()
{
    float s = shadowFactor();
    if (color_amount == 1.0) {
        vec3 c = normalize(camera_position - fragPos.xyz);
        vec3 E = normalize(eyeVec);
        bool backFacing = false;
        vec3 fn0;
        vec4 colour = shadeLayer(color_texture, specular_texture, bump_texture,
                                 reflection_texture, opacity_amount, specular_amount,
                                 specular_texture_amount, bump_amount, bump_offset,
                                 reflection_amount, c, E, s, true, backFacing, fn0);
        if (fresnel_falloff_start >= 0.0) {
            vec3 fn1;
            vec4 second = shadeLayer(color_texture2, specular_texture2, bump_texture2,
                                     reflection_texture2, opacity_amount2, specular_amount2,
                                     specular_texture_amount2, bump_amount2, bump_offset2,
                                     reflection_amount2, c, E, s, false, backFacing, fn1);
            // The angle of view against the first layer's normal, folded into 0 to 90 degrees.
            float a = degrees(acos(clamp(dot(-c, fn0), -1.0, 1.0)));
            if (a > 90.0)
                a = 180.0 - a;
            float w = a / 90.0;
            float span = fresnel_falloff_end - fresnel_falloff_start;
            if (span > 0.0)
                w = clamp((w - fresnel_falloff_start) / span, 0.0, 1.0);
            if (fresnel_falloff_tightness > 0.0)
                w = pow(w, 10.0 * fresnel_falloff_tightness);
            colour = colour * (1.0 - w) + second * w;
        }
        colour = clamp(colour, 0.0, kTop);
        if (colour.a > 0.0 && colour.a < kTop)
            colour.rgb /= colour.a;
        gl_FragColor = colour;
    } else {
        // Shadow-only material: black, as opaque as the shadow is deep.
        float amount = color_amount > 0.0 ? color_amount : 1.0;
        gl_FragColor = vec4(0.0, 0.0, 0.0, clamp(1.0 - amount * s, 0.0, kTop));
    }
}
)";

const char* const kAddProgramText = R"(!!ARBfp1.0
# Sum of two rectangle textures.
TEMP first, second;
TEX first, fragment.texcoord[0], texture[0], RECT;
TEX second, fragment.texcoord[0], texture[1], RECT;
ADD result.color, first, second;
END
)";

const char* const kScaleProgramText = R"(!!ARBfp1.0
# A rectangle texture times local parameter 0.
TEMP sample;
TEX sample, fragment.texcoord[0], texture[0], RECT;
MUL result.color, sample, program.local[0];
END
)";

const char* const kBackgroundProgramText = R"(!!ARBfp1.0
# The image (rectangle texture 0) over the background (2D texture 2, coordinates of set 2)
# scaled by local parameter 0.
TEMP image, background, uncovered;
TEX image, fragment.texcoord[0], texture[0], RECT;
TEX background, fragment.texcoord[2], texture[2], 2D;
MUL background, background, program.local[0];
SUB uncovered, 1.0, image.w;
MAD result.color, background, uncovered, image;
END
)";

const char* const kOverProgramText = R"(!!ARBfp1.0
# Rectangle texture 0 over rectangle texture 1 (coordinates of sets 0 and 1), premultiplied.
TEMP top, bottom, uncovered;
TEX top, fragment.texcoord[0], texture[0], RECT;
TEX bottom, fragment.texcoord[1], texture[1], RECT;
SUB uncovered, 1.0, top.w;
MAD result.color, bottom, uncovered, top;
END
)";

const char* const kLightingVertexProgramText = R"(!!ARBvp1.0
# Position by the model-view-projection matrix; the normal by the inverse transpose of the
# model view, normalised, as texture coordinate set 1; set 0 and the colour passed on.
ATTRIB position = vertex.position;
ATTRIB objectNormal = vertex.normal;
PARAM mvp[4] = { state.matrix.mvp };
PARAM normalMatrix[4] = { state.matrix.modelview.invtrans };
TEMP eyeNormal, scale;
DP4 result.position.x, mvp[0], position;
DP4 result.position.y, mvp[1], position;
DP4 result.position.z, mvp[2], position;
DP4 result.position.w, mvp[3], position;
DP3 eyeNormal.x, normalMatrix[0], objectNormal;
DP3 eyeNormal.y, normalMatrix[1], objectNormal;
DP3 eyeNormal.z, normalMatrix[2], objectNormal;
DP3 scale.w, eyeNormal, eyeNormal;
RSQ scale.w, scale.w;
MUL result.texcoord[1].xyz, eyeNormal, scale.w;
MOV result.texcoord[0], vertex.texcoord[0];
MOV result.color, vertex.color;
END
)";

const char* const kLightingFragmentProgramText = R"(!!ARBfp1.0
# Light 0 on the interpolated normal (diffuse and half-vector terms with the material
# shininess), modulating rectangle texture 0 at coordinate set 0 scaled to 640 x 480.
PARAM lightDirection = state.light[0].position;
PARAM halfVector = state.light[0].half;
PARAM ambient = state.lightprod[0].ambient;
PARAM diffuse = state.lightprod[0].diffuse;
PARAM specular = state.lightprod[0].specular;
PARAM shininess = state.material.shininess;
PARAM textureScale = { 640.0, 480.0, 1.0, 1.0 };
TEMP unitNormal, terms, coefficients, colour, coordinate, sample;
DP3 unitNormal.w, fragment.texcoord[1], fragment.texcoord[1];
RSQ unitNormal.w, unitNormal.w;
MUL unitNormal.xyz, fragment.texcoord[1], unitNormal.w;
DP3 terms.x, unitNormal, lightDirection;
DP3 terms.y, unitNormal, halfVector;
MOV terms.w, shininess.x;
LIT coefficients, terms;
MAD colour, coefficients.y, diffuse, ambient;
MAD colour, coefficients.z, specular, colour;
MUL coordinate, fragment.texcoord[0], textureScale;
TEX sample, coordinate, texture[0], RECT;
MUL result.color, colour, sample;
END
)";

// clang-format on
