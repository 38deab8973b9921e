# Script half of corvala_embed_file: writes INPUT's bytes as a C++ array.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR size "${hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
# Break the array into lines so compilers and editors stay comfortable.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" body "${body}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "extern const unsigned char ${SYMBOL}[];\n"
  "extern const unsigned long long ${SYMBOL}_size;\n"
  "alignas(16) const unsigned char ${SYMBOL}[] = {\n${body}0x00\n};\n"
  "const unsigned long long ${SYMBOL}_size = ${size}ull;\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
