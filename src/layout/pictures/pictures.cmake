# The embedded pictures (filled in with the pictures themselves).
add_library(pictures INTERFACE)
