# Embedded engine resources: generated table of (name, pointer, size) over .incbin'ed files.
add_library(orbak_resources INTERFACE)
