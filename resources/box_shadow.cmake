# The box-shadow texture's six levels, made at build time by our own generator ($GEN/texture/box-shadow/<n>.png).
orb_png_generator(box_shadow texture/box-shadow "Generating the box-shadow texture levels" 256 128 64 32 16 8)
