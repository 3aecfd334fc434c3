#pragma once
// The texts of the built-in GL programs. CCGLProgram puts its precision line
// and the built-in uniform declarations in front of each, so the texts use
// "CC_MVPMatrix" and the others without declaring them.

// Position by the model-view-projection matrix; colour and texture
// coordinates passed on. Attributes "a_position", "a_texCoord", "a_color".
extern const char* const ccPositionTextureColor_vert;
// Interpolated colour × texel.
extern const char* const ccPositionTextureColor_frag;
// Texel × colour, discarding texels whose alpha is at or below "CC_AlphaValue".
extern const char* const ccPositionTextureColorAlphaTest_frag;

// Position and per-vertex colour. Attributes "a_position", "a_color".
extern const char* const ccPositionColor_vert;
// The interpolated colour as it stands.
extern const char* const ccPositionColor_frag;

// Position and texture coordinates. Attributes "a_position", "a_texCoord".
extern const char* const ccPositionTexture_vert;
// The texel as it stands.
extern const char* const ccPositionTexture_frag;
// Texel × the uniform colour "u_color".
extern const char* const ccPositionTexture_uColor_frag;

// Colour from the vertex, alpha from vertex alpha × texel alpha (alpha-only textures).
extern const char* const ccPositionTextureA8Color_frag;

// Position only; colour from "u_color", point size from "u_pointSize".
extern const char* const ccPosition_uColor_vert;

// Premultiplies the vertex colour by its alpha. Attributes "a_position",
// "a_texcoord", "a_color".
extern const char* const ccPositionColorLengthTexture_vert;
// Fades the colour out towards the edge of the unit disc in texture
// coordinates, antialiased with derivatives where the extension exists.
extern const char* const ccPositionColorLengthTexture_frag;
