// One run of the command-line tool, as a person would start it in a folder
// that holds the image and, when chosen, symbol.h. Each run gets a fresh
// instance of the compiled tool, so its in-memory file system and memory
// hold nothing of an earlier run.
'use strict';

const WORK_FOLDER = '/work';
// The tool commits every output by renaming its temporary file into place.
const TEMPORARY_PREFIX = '.hd61dis-';
// Folders of the runtime itself, which no run writes to.
const RUNTIME_FOLDERS = new Set(['/dev', '/proc']);

// A fresh instance of the tool over a compiled WebAssembly.Module.
function startTool(createTool, wasmModule, console) {
  return createTool({
    noInitialRun: true,
    thisProgram: 'hd61dis',
    // Standard output and error are terminals, as on a command line: each
    // is written out line by line, so the lines come in the order a person
    // would see them.
    print: (line) => console.push(1, line),
    printErr: (line) => console.push(2, line),
    // The tool ends through exit(); the status is taken from callMain.
    quit: (status, toThrow) => { throw toThrow; },
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance, wasmModule));
      return {};
    },
  });
}

// Standard output and standard error as they came: a list of pieces, each
// a stream number (1 or 2) and its lines.
class ConsoleLines {
  constructor() { this.pieces = []; }
  push(stream, line) {
    const last = this.pieces[this.pieces.length - 1];
    if (last && last.stream === stream) {
      last.text += line + '\n';
    } else {
      this.pieces.push({ stream, text: line + '\n' });
    }
  }
}

// Every regular file below folder, as [path, node] pairs.
function listFiles(FS, folder, out = []) {
  for (const name of FS.readdir(folder)) {
    if (name === '.' || name === '..') continue;
    const path = folder === '/' ? '/' + name : folder + '/' + name;
    if (RUNTIME_FOLDERS.has(path)) continue;
    const { node } = FS.lookupPath(path, { follow: false });
    if (FS.isDir(node.mode)) {
      listFiles(FS, path, out);
    } else if (FS.isFile(node.mode)) {
      out.push([path, node]);
    }
  }
  return out;
}

// The kind of main output the command line asks for, from the tool's own
// reader: 0 none, 1 listing, 2 assembler source.
function outputKind(tool, argv) {
  const words = ['hd61dis', ...argv];
  const table = tool._malloc(4 * (words.length + 1));
  words.forEach((word, i) => tool.setValue(table + 4 * i, tool.allocateUTF8(word), 'i32'));
  tool.setValue(table + 4 * words.length, 0, 'i32');
  return tool._page_output_kind(words.length, table);
}

// The name a file is shown and downloaded by: its path from the work folder.
function shownName(path) {
  return path.startsWith(WORK_FOLDER + '/') ? path.slice(WORK_FOLDER.length + 1) : path;
}

// Runs the tool on request = { image: {name, bytes}, symbols: bytes or null,
// args: [words after the source name] }. Resolves to the console pieces,
// the exit status, the written files (in the order the run committed them)
// and which of them is the listing or source file.
async function runTool(createTool, wasmModule, request) {
  const console = new ConsoleLines();
  const tool = await startTool(createTool, wasmModule, console);
  const FS = tool.FS;
  FS.mkdir(WORK_FOLDER);
  FS.chdir(WORK_FOLDER);
  if (request.symbols) FS.writeFile(WORK_FOLDER + '/symbol.h', request.symbols);
  FS.writeFile(WORK_FOLDER + '/' + request.image.name, request.image.bytes);
  // The runtime's own mask (0777) would give every file the tool creates
  // mode 0, which the in-memory file system enforces: the tool could not
  // read back its own pictures. This is a shell's usual mask.
  tool._umask(0o022);

  const before = new Set(listFiles(FS, '/').map(([, node]) => node));
  const committed = [];
  const rename = FS.rename;
  FS.rename = (from, to) => {
    rename(from, to);
    if (from.split('/').pop().startsWith(TEMPORARY_PREFIX)) committed.push(FS.lookupPath(to).path);
  };
  const args = [request.image.name, ...request.args];
  const kind = outputKind(tool, args);
  const status = tool.callMain(args);
  FS.rename = rename;

  const written = listFiles(FS, '/').filter(([, node]) => !before.has(node)).map(([path]) => path);
  const order = (path) => { const at = committed.indexOf(path); return at < 0 ? committed.length : at; };
  written.sort((a, b) => order(a) - order(b) || (a < b ? -1 : 1));
  const files = written.map((path) => ({ name: shownName(path), bytes: FS.readFile(path) }));
  const mainPath = kind !== 0 && status === 0 && committed.length > 0 ? committed[0] : null;
  return {
    console: console.pieces,
    status,
    files,
    listing: mainPath ? { index: written.indexOf(mainPath), kind: kind === 2 ? 'source' : 'listing' } : null,
  };
}
