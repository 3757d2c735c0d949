# Turns a file into a C++ byte array, so the program carries its icon:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=kName -P window_icon.cmake
# The bytes are app::<NAME>, their count app::<NAME>Size.
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" hex_length)
if(hex_length EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
# Sixteen bytes a line keeps the file readable in a diff or an editor.
# (CMake's regular expressions have no {16}.)
string(REPEAT "0x..," 16 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n    " bytes "${bytes}")
get_filename_component(input_name ${INPUT} NAME)
file(WRITE ${OUTPUT}
  "// Made from ${input_name} by window_icon.cmake at build time.\n"
  "#include <cstddef>\n\n"
  "namespace app {\n\n"
  "extern const unsigned char ${NAME}[];\n"
  "extern const std::size_t ${NAME}Size;\n\n"
  "const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
  "const std::size_t ${NAME}Size = sizeof(${NAME});\n\n"
  "}  // namespace app\n")
