# The browser build's last step (cmake -P, from cmake/Web.cmake): names the build by what it
# ships, so that the offline worker keeps each build in a cache of its own and a browser that has
# one fetches the next exactly once, and writes a Brotli and a gzip copy beside every file a
# browser would otherwise download whole (tools/web/serve.py sends the best one it accepts).
#   -DDIR=<build folder> -DWORKER=<app/web/sw.js> -DBROTLI=<brotli> -DGZIP=<gzip>

set(shipped index.html index.js index.wasm index.data manifest.webmanifest
  icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
set(digests "")
foreach(file IN LISTS shipped)
  file(SHA256 "${DIR}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 LINEFALL_BUILD)
configure_file("${WORKER}" "${DIR}/sw.js" @ONLY)

foreach(file index.html index.js index.wasm index.data manifest.webmanifest sw.js)
  execute_process(COMMAND "${BROTLI}" --force --best --output=${DIR}/${file}.br "${DIR}/${file}"
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${GZIP}" -9 --no-name --stdout "${DIR}/${file}"
    OUTPUT_FILE "${DIR}/${file}.gz" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
