// The page's worker: compiles the tool once, then for each request runs it
// and sends back the console, the exit status, every written file and the
// markup of the listing or source file. The page builds this worker from a
// Blob of its own source, with the compiled tool (TOOL_WASM_BASE64,
// createTool), runTool and listingMarkup before this part.
'use strict';

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

const compiledTool = WebAssembly.compile(decodeBase64(TOOL_WASM_BASE64));
compiledTool.then(
  () => self.postMessage({ type: 'ready' }),
  (error) => self.postMessage({ type: 'failed', message: String(error) }));

self.onmessage = async (event) => {
  const request = event.data;
  try {
    const result = await runTool(createTool, await compiledTool, request);
    const listing = result.listing;
    const markup = listing ? listingMarkup(result.files[listing.index].bytes, listing.kind) : null;
    const buffers = result.files.map((file) => file.bytes.buffer);
    self.postMessage({ type: 'result', id: request.id, result, markup }, buffers);
  } catch (error) {
    self.postMessage({ type: 'failed', id: request.id, message: String(error && error.message || error) });
  }
};
