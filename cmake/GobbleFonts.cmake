# The Chinese fonts: Noto Sans CJK SC (SIL Open Font License 1.1, from Debian's fonts-noto-cjk)
# cut down at build time to the characters the localization tables use, by tools/subset_font.py
# with fontTools (python3-fonttools). Latin text is Quicksand's; each glyph Quicksand lacks comes
# from these (assets/Fonts/Fallbacks.json). The subsets are content: they are written into
# assets/Fonts/ beside the fonts they back (and kept out of git), so every way the content is used
# (the game run from the build tree, --assets copies, the install, the browser build's data file)
# finds them. A text added to the tables brings its new characters at the next build.
set(GOBBLE_CJK_FONT_DIR "/usr/share/fonts/opentype/noto" CACHE PATH
    "Where fonts-noto-cjk installs NotoSansCJK-Regular.ttc and NotoSansCJK-Bold.ttc")

# An interpreter that has fontTools: Debian's own first (python3-fonttools installs there), then
# whichever python3 comes first on PATH.
set(GOBBLE_FONTTOOLS_PYTHON "")
foreach(candidate /usr/bin/python3 python3)
  find_program(_gobble_py NAMES ${candidate} NO_CACHE)
  if(_gobble_py)
    execute_process(COMMAND ${_gobble_py} -c "import fontTools.subset" RESULT_VARIABLE _rc
                    OUTPUT_QUIET ERROR_QUIET)
    if(_rc EQUAL 0)
      set(GOBBLE_FONTTOOLS_PYTHON ${_gobble_py})
      break()
    endif()
  endif()
  unset(_gobble_py)
endforeach()

set(GOBBLE_CJK_TABLES ${PROJECT_SOURCE_DIR}/assets/LocalizationTool/text_config.json
                      ${PROJECT_SOURCE_DIR}/assets/LocalizationTool/Chinese/text_config.json)
set(GOBBLE_CJK_FONTS "")
if(GOBBLE_FONTTOOLS_PYTHON AND EXISTS ${GOBBLE_CJK_FONT_DIR}/NotoSansCJK-Regular.ttc
   AND EXISTS ${GOBBLE_CJK_FONT_DIR}/NotoSansCJK-Bold.ttc)
  foreach(weight Regular Bold)
    set(out ${PROJECT_SOURCE_DIR}/assets/Fonts/NotoSansCJKsc-${weight}-Subset.otf)
    set(src ${GOBBLE_CJK_FONT_DIR}/NotoSansCJK-${weight}.ttc)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${GOBBLE_FONTTOOLS_PYTHON} ${PROJECT_SOURCE_DIR}/tools/subset_font.py --font ${src}
              --face "Noto Sans CJK SC" --out ${out} ${GOBBLE_CJK_TABLES}
      DEPENDS ${PROJECT_SOURCE_DIR}/tools/subset_font.py ${src} ${GOBBLE_CJK_TABLES}
      COMMENT "Cutting Noto Sans CJK SC ${weight} down to the tables' characters"
      VERBATIM)
    list(APPEND GOBBLE_CJK_FONTS ${out})
  endforeach()
  add_custom_target(gobble_cjk_fonts ALL DEPENDS ${GOBBLE_CJK_FONTS})
else()
  message(WARNING "No Chinese font for the game: it needs fontTools (python3-fonttools) and "
                  "${GOBBLE_CJK_FONT_DIR}/NotoSansCJK-{Regular,Bold}.ttc (fonts-noto-cjk); run "
                  "scripts/install-deps. Chinese texts show empty boxes, and --validate says so.")
  add_custom_target(gobble_cjk_fonts)
endif()
