# The game's data files, all in this folder: the one list that the install,
# the page, the package test and the program's search for its data take
# (data/CMakeLists.txt makes it the header data/files.h). The font stands
# apart: the game makes an empty one wherever it runs without it, so only the
# pictures mark a copy of the data.
set(KWAD_PICTURE_FILES window.img CURSOR.img zuzulogo.img RED.img BLUE.img GREEN.img YELLOW.img
                       BLANK.img)
set(KWAD_FONT_FILE system1.fnt)
set(KWAD_DATA_FILES ${KWAD_PICTURE_FILES} ${KWAD_FONT_FILE})
