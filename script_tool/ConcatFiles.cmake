# Writes OUTPUT as the bytes of the "|"-separated INPUTS, one after another,
# each followed by a line feed so no file's last line runs into the next.
string(REPLACE "|" ";" inputs "${INPUTS}")
file(WRITE "${OUTPUT}.part" "")
foreach(input ${inputs})
  file(READ "${input}" content)
  file(APPEND "${OUTPUT}.part" "${content}\n")
endforeach()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
