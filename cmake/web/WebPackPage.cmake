# Writes the page next to the linked program and the compressed copies a host can serve as they are:
#   cmake -DSRC=web/index.html -DBIN=build/web/bin -DBROTLI=... -DGZIP=... -P WebPackPage.cmake
# The page is told the wasm's size, so its loading bar counts right when the download is compressed
# (the bytes that arrive are then not the ones Content-Length counts).
file(SIZE ${BIN}/ringline.wasm wasm_bytes)
file(READ ${SRC} page)
string(REPLACE "@RINGLINE_WASM_BYTES@" "${wasm_bytes}" page "${page}")
file(WRITE ${BIN}/index.html "${page}")
foreach(name index.html ringline.js ringline.wasm ringline.data)
  execute_process(COMMAND ${BROTLI} --force --quality=11 --output=${BIN}/${name}.br ${BIN}/${name}
    RESULT_VARIABLE br_failed)
  execute_process(COMMAND ${GZIP} -9 --no-name --force --keep ${BIN}/${name} RESULT_VARIABLE gz_failed)
  if(br_failed OR gz_failed)
    message(FATAL_ERROR "web page: ${name} could not be compressed")
  endif()
endforeach()
