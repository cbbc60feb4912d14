# The embedded pictures: every PNG and JPEG file committed beside this file becomes a C++ array
# in the static library `pictures` (src/layout/pictures.cpp hands them out). The build only embeds
# the files; tools/render_pictures renders them from their sources.
set(picture_dir ${CMAKE_CURRENT_LIST_DIR})
file(GLOB picture_files CONFIGURE_DEPENDS ${picture_dir}/*.png ${picture_dir}/*.jpg)
set(picture_sources)
foreach(picture ${picture_files})
    get_filename_component(file_name ${picture} NAME)
    string(REPLACE "." "_" symbol ${file_name})
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/pictures_data/${symbol}.cpp)
    add_custom_command(
        OUTPUT ${generated}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${picture} -DOUTPUT=${generated} -DSYMBOL=${symbol}
                -P ${picture_dir}/embed.cmake
        DEPENDS ${picture} ${picture_dir}/embed.cmake
        COMMENT "Embedding picture ${file_name}"
        VERBATIM)
    list(APPEND picture_sources ${generated})
endforeach()
add_library(pictures STATIC ${picture_sources})
target_compile_options(pictures PRIVATE -Wall -Wextra)
