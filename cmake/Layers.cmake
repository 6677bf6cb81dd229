# One library per layer, each compiled against an include root that holds only
# the folders it may use: its own and those below it. The root is a folder of
# links under the build directory, so an include against the direction names a
# file the compiler cannot find and the build fails.
#
#   kalvenor_layer(<target> SEES <path>...)
#
# Each <path> is a file or folder below src/ ("engine", "platform/headless",
# "platform/toolkit.h"). The root is PUBLIC: whoever links the layer sees what
# the layer sees, which is never more than its own root.

# The platform's interface, seen by every layer.
set(KALVENOR_PLATFORM_INTERFACE
  platform/leading_integer.h
  platform/ref.h
  platform/text_codec.h
  platform/toolkit.h)

function(kalvenor_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SEES")
  set(root "${PROJECT_BINARY_DIR}/layers/${target}")
  file(REMOVE_RECURSE "${root}")
  foreach(path IN LISTS LAYER_SEES)
    get_filename_component(parent "${root}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${path}" "${root}/${path}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()
