# The window icon's images (icon group 100), made at build time by our own generator ($GEN/icon/100/<n>.png).
orb_png_generator(window_icon icon/100 "Generating the window icon" 16 24 32 48 256)
