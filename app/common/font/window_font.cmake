# The windows' own font: a subset of Noto Serif CJK SC Regular (fonts-noto-cjk) holding the glyphs
# of every text of the catalogues that the windows draw from, renamed to "ThreadCalc Song" and
# converted to TrueType outlines. Made at build time by make_window_font.py, which fails the build
# when a text of those catalogues uses a character that the font cannot show.
# Defines window_font_file (the font) and window_font_licence (its licence text).

include(GNUInstallDirs)

# Debian's interpreter, where python3-fonttools lives; another python3 on PATH may lack it.
find_program(WINDOW_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(WINDOW_FONT_PYTHON)
  execute_process(COMMAND ${WINDOW_FONT_PYTHON} -c "import fontTools"
                  RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT WINDOW_FONT_PYTHON OR fonttools_missing)
  message(FATAL_ERROR "The window's font needs /usr/bin/python3 with fontTools "
                      "(apt-get install python3-fonttools)")
endif()

find_file(WINDOW_FONT_COLLECTION NotoSerifCJK-Regular.ttc
          PATHS /usr/share/fonts/opentype/noto NO_DEFAULT_PATH)
find_file(WINDOW_FONT_COPYRIGHT copyright PATHS /usr/share/doc/fonts-noto-cjk NO_DEFAULT_PATH)
if(NOT WINDOW_FONT_COLLECTION OR NOT WINDOW_FONT_COPYRIGHT)
  message(FATAL_ERROR "The window's font is made from Noto Serif CJK "
                      "(apt-get install fonts-noto-cjk)")
endif()

# The catalogues whose texts the windows draw, named one by one: the windows' own, the core's
# captions and messages, the inspection's verdicts and refusals, the causes of a failed save, the
# register's refusals and failures, which the register window and 保存到台账 show, the main
# window's design data, whose rows may hold their texts, and the printed certificate's captions and
# the words its content holds. A text moved between these files keeps its glyphs. A text that the
# windows show from any other file has none: the GUI test of the windows' texts
# (tests/app/window_font_test.cpp) finds it.
set(window_text_sources
  ${PROJECT_SOURCE_DIR}/app/common/window_captions.h
  ${PROJECT_SOURCE_DIR}/app/sheet/window_layout.h
  ${PROJECT_SOURCE_DIR}/app/sheet/window_layout.cpp
  ${PROJECT_SOURCE_DIR}/calc/captions.h
  ${PROJECT_SOURCE_DIR}/calc/messages.h
  ${PROJECT_SOURCE_DIR}/calc/inspection_messages.h
  ${PROJECT_SOURCE_DIR}/calc/uncertainty_messages.h
  ${PROJECT_SOURCE_DIR}/report/file_messages.cpp
  ${PROJECT_SOURCE_DIR}/register/register_messages.h
  ${PROJECT_SOURCE_DIR}/register/register_messages.cpp
  ${PROJECT_SOURCE_DIR}/app/print/certificate_captions.h
  ${PROJECT_SOURCE_DIR}/report/certificate_messages.h)

# TrueType outlines draw the window's first picture faster than the original CFF ones (see
# bench/window/run.sh); cff is kept for comparison.
set(WINDOW_FONT_OUTLINES truetype CACHE STRING "Outlines of the window's font: truetype or cff")
set_property(CACHE WINDOW_FONT_OUTLINES PROPERTY STRINGS truetype cff)

set(window_font_file ${CMAKE_CURRENT_BINARY_DIR}/font/threadcalc-song.ttf)
set(window_font_licence ${CMAKE_CURRENT_BINARY_DIR}/font/window-font-licence.txt)
set(window_font_characters ${CMAKE_CURRENT_BINARY_DIR}/font/window-font-characters.txt)
set(window_font_script ${CMAKE_CURRENT_SOURCE_DIR}/common/font/make_window_font.py)
add_custom_command(
  OUTPUT ${window_font_file} ${window_font_licence} ${window_font_characters}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/font
  COMMAND ${WINDOW_FONT_PYTHON} ${window_font_script}
          --collection ${WINDOW_FONT_COLLECTION} --face "Noto Serif CJK SC"
          --family "ThreadCalc Song" --text-family "ThreadCalc Song Text"
          --output ${window_font_file}
          --characters ${window_font_characters} --outlines ${WINDOW_FONT_OUTLINES}
          --licence ${window_font_licence} --licence-source ${WINDOW_FONT_COPYRIGHT}
          ${window_text_sources}
  DEPENDS ${window_font_script} ${window_text_sources} ${WINDOW_FONT_COLLECTION}
  COMMENT "Making the window's font from the texts it shows"
  VERBATIM)

# The font of typed text whose glyph Noto Serif CJK SC shares between characters (a Kangxi
# radical and its ideograph, 力 and ⼒), each on a glyph of its own, so that a PDF names the
# character that was typed. Defines text_font_file.
set(text_font_file ${CMAKE_CURRENT_BINARY_DIR}/font/threadcalc-song-text.ttf)
set(text_font_script ${CMAKE_CURRENT_SOURCE_DIR}/common/font/make_text_font.py)
add_custom_command(
  OUTPUT ${text_font_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/font
  COMMAND ${WINDOW_FONT_PYTHON} ${text_font_script}
          --collection ${WINDOW_FONT_COLLECTION} --face "Noto Serif CJK SC"
          --family "ThreadCalc Song Text" --output ${text_font_file}
  DEPENDS ${text_font_script} ${window_font_script} ${WINDOW_FONT_COLLECTION}
  COMMENT "Making the font of typed characters that share a glyph"
  VERBATIM)
