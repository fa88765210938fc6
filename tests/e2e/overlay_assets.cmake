# Builds an asset root for the scripted end-to-end runs: a fresh copy of the shipped assets with the
# test-only files of OVERLAY laid over it (same relative paths replace the shipped files).
#   cmake -DSOURCE=<assets> -DOVERLAY=<fixture folder> -DOUT=<folder> -P overlay_assets.cmake
foreach(var SOURCE OVERLAY OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "overlay_assets.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
file(COPY "${SOURCE}/" DESTINATION "${OUT}")
# file(COPY) skips a file whose copy has the same time stamp, and a fresh checkout gives the shipped
# file and its overlay the same one: copy every overlay file unconditionally.
file(GLOB_RECURSE overlay_files RELATIVE "${OVERLAY}" "${OVERLAY}/*")
foreach(rel IN LISTS overlay_files)
  get_filename_component(dir "${OUT}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${OVERLAY}/${rel}" "${OUT}/${rel}")
endforeach()
