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
file(COPY "${OVERLAY}/" DESTINATION "${OUT}")
