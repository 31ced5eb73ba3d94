#version 330 core
in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2DMS t0;
void main()
{
	ivec2 p = ivec2(v_uv);
	vec3 c = 0.25 * (texelFetch(t0, p, 0).rgb + texelFetch(t0, p, 1).rgb + texelFetch(t0, p, 2).rgb + texelFetch(t0, p, 3).rgb);
	o_color = vec4(c, 1.0);
}
