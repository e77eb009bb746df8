// The page: takes the image, the symbol file and the options, has the
// worker run the tool, and shows its console, its files and its listing.
// HD61_WORKER_SOURCE (tool.js) and splitShellWords come before this part.
'use strict';

(() => {
  const SWITCHES = ['/nc', '/ntab', '/lo', '/s', '--xref', '--trace'];
  // Within this long, appending the listing hands the page back to the user.
  const APPEND_BUDGET_MS = 40;
  const element = (id) => document.getElementById(id);
  const imageInput = element('image');
  const symbolInput = element('symbols');
  const optionsField = element('options');
  const consoleText = element('console');
  const fileList = element('files');
  const listingRegion = element('listing-region');
  const listingText = element('listing');
  const listingName = element('listing-name');
  const status = element('status');

  const worker = new Worker(URL.createObjectURL(new Blob([HD61_WORKER_SOURCE], { type: 'text/javascript' })));
  let latestRun = 0;
  let fileUrls = [];

  // --- Switch boxes and the options text, which stays the one truth

  const isSwitchWord = (word, name) => word === name || (name.startsWith('/') && word === name.toUpperCase());

  function followOptions() {
    const split = splitShellWords(optionsField.value);
    if (split.error) return;
    for (const name of SWITCHES) {
      element('switch-' + name).checked = split.words.some((word) => isSwitchWord(word.text, name));
    }
  }

  // The text without the word at index in words, and without the blanks
  // that parted it from the next word (or, when it is last, from the one
  // before): escaped blanks, which belong to a word, stay.
  function withoutWord(text, words, index) {
    const word = words[index];
    if (index + 1 < words.length) return text.slice(0, word.start) + text.slice(words[index + 1].start);
    return index > 0 ? text.slice(0, words[index - 1].end) : '';
  }

  function toggleSwitch(name, on) {
    let text = optionsField.value;
    let split = splitShellWords(text);
    if (split.error) {
      // Until its quotes are closed the text says nothing about switches.
      element('switch-' + name).checked = !on;
      return;
    }
    if (on && !split.words.some((word) => isSwitchWord(word.text, name))) {
      const last = split.words[split.words.length - 1];
      text += (last && last.end === text.length ? ' ' : '') + name;
    }
    while (!on && !split.error) {
      const index = split.words.findIndex((word) => isSwitchWord(word.text, name));
      if (index < 0) break;
      text = withoutWord(text, split.words, index);
      split = splitShellWords(text);
    }
    optionsField.value = text;
    followOptions();
  }

  function makeSwitchBoxes() {
    const box = element('switches');
    for (const name of SWITCHES) {
      const label = document.createElement('label');
      const input = document.createElement('input');
      input.type = 'checkbox';
      input.id = 'switch-' + name;
      input.addEventListener('change', () => toggleSwitch(name, input.checked));
      label.append(input, name);
      box.append(label);
    }
    optionsField.addEventListener('input', followOptions);
    followOptions();
  }

  // --- Choosing files

  const isSymbolFileName = (name) => name === 'symbol.h' || /\.(h|sym)$/i.test(name);

  function place(input, file) {
    const chosen = new DataTransfer();
    chosen.items.add(file);
    input.files = chosen.files;
  }

  function takeDroppedFiles(event) {
    event.preventDefault();
    element('drop-zone').classList.remove('over');
    for (const file of event.dataTransfer.files) {
      place(isSymbolFileName(file.name) ? symbolInput : imageInput, file);
    }
  }

  function watchDropZone() {
    const zone = element('drop-zone');
    zone.addEventListener('dragover', (event) => { event.preventDefault(); zone.classList.add('over'); });
    zone.addEventListener('dragleave', () => zone.classList.remove('over'));
    zone.addEventListener('drop', takeDroppedFiles);
    element('clear-symbols').addEventListener('click', () => { symbolInput.value = ''; });
  }

  // --- Showing a run

  function showConsole(pieces, exitStatus) {
    consoleText.textContent = '';
    for (const piece of pieces) {
      const span = document.createElement('span');
      if (piece.stream === 2) span.className = 'stderr';
      span.textContent = piece.text;
      consoleText.append(span);
    }
    if (exitStatus !== null) consoleText.append(`exit status ${exitStatus}\n`);
  }

  const isPicture = (file) => /\.bmp$/i.test(file.name) && file.bytes[0] === 0x42 && file.bytes[1] === 0x4d;

  function showFiles(files) {
    for (const file of files) {
      const url = URL.createObjectURL(new Blob([file.bytes], { type: isPicture(file) ? 'image/bmp' : 'application/octet-stream' }));
      fileUrls.push(url);
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = url;
      link.download = file.name.split('/').pop();
      link.textContent = file.name;
      item.append(link, ` (${file.bytes.length} bytes)`);
      if (isPicture(file)) {
        // Shown at its own size, one pixel for each; a wide one scrolls.
        const frame = document.createElement('div');
        frame.className = 'picture-frame';
        const picture = document.createElement('img');
        picture.src = url;
        picture.alt = file.name;
        picture.className = 'picture';
        frame.append(picture);
        item.append(frame);
      }
      fileList.append(item);
    }
  }

  function noListing(text) {
    listingName.textContent = '';
    listingText.textContent = '';
    const note = document.createElement('p');
    note.className = 'note';
    note.textContent = text;
    listingText.append(note);
  }

  // Appends the markup chunk by chunk, giving the page back between them.
  function showListing(run, name, markup, done) {
    listingName.textContent = name;
    listingText.textContent = '';
    let next = 0;
    const step = () => {
      if (run !== latestRun) return;
      const started = performance.now();
      while (next < markup.chunks.length && performance.now() - started < APPEND_BUDGET_MS) {
        const chunk = document.createElement('div');
        chunk.className = 'chunk';
        chunk.style.setProperty('--lines', markup.chunks[next].lines);
        chunk.innerHTML = markup.chunks[next].html;
        listingText.append(chunk);
        next++;
      }
      if (next < markup.chunks.length) {
        setTimeout(step, 0);
      } else {
        done();
      }
    };
    step();
  }

  function finish(run) {
    if (run !== latestRun) return;
    listingRegion.setAttribute('aria-busy', 'false');
    status.textContent = '';
  }

  function showResult(run, result, markup) {
    showConsole(result.console, result.status);
    showFiles(result.files);
    if (markup) {
      showListing(run, result.files[result.listing.index].name, markup, () => finish(run));
    } else {
      noListing('No listing was written.');
      finish(run);
    }
  }

  function clearOutputs() {
    for (const url of fileUrls) URL.revokeObjectURL(url);
    fileUrls = [];
    fileList.textContent = '';
    consoleText.textContent = '';
    listingName.textContent = '';
    listingText.textContent = '';
    if (location.hash) history.replaceState(null, '', location.pathname + location.search);
  }

  // --- Running

  async function disassemble(event) {
    event.preventDefault();
    const run = ++latestRun;
    clearOutputs();
    const image = imageInput.files[0];
    const split = splitShellWords(optionsField.value);
    if (!image || split.error) {
      showConsole([{ stream: 2, text: image ? `Options: ${split.error}.\n` : 'Choose an image first.\n' }], null);
      noListing('No listing was written.');
      return;
    }
    listingRegion.setAttribute('aria-busy', 'true');
    status.textContent = 'Running…';
    const symbolFile = symbolInput.files[0];
    const request = {
      id: run,
      image: { name: image.name, bytes: new Uint8Array(await image.arrayBuffer()) },
      symbols: symbolFile ? new Uint8Array(await symbolFile.arrayBuffer()) : null,
      args: split.words.map((word) => word.text),
    };
    worker.postMessage(request);
  }

  worker.onmessage = (event) => {
    const message = event.data;
    if (message.type === 'ready' || message.id === undefined) {
      status.textContent = message.type === 'ready' ? '' : `The tool could not be loaded: ${message.message}`;
      return;
    }
    if (message.id !== latestRun) return;
    if (message.type === 'result') {
      showResult(message.id, message.result, message.markup);
    } else {
      showConsole([{ stream: 2, text: `The tool stopped: ${message.message}\n` }], null);
      noListing('No listing was written.');
      finish(message.id);
    }
  };

  makeSwitchBoxes();
  watchDropZone();
  element('run-form').addEventListener('submit', disassemble);
})();
