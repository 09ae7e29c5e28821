#!/usr/bin/env node
// Validates every .glb under a folder with the reference glTF validator (npm "gltf-validator").
// Usage: node validasi-gltf.mjs <folder> [--modul <node_modules folder>]
// Prints every error (and a count of warnings); exits 1 when any file has an error, 77 when the
// validator is not installed (the test runner reports that as skipped), 2 on bad usage.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const args = process.argv.slice(2);
let akar = null;
let modul = process.env.TELVIRA_NPM_MODULES ||
    path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'build', 'npm', 'node_modules');
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--modul' && i + 1 < args.length) modul = args[++i];
  else if (akar === null) akar = args[i];
}
if (akar === null) {
  console.error('usage: node validasi-gltf.mjs <folder> [--modul <node_modules folder>]');
  process.exit(2);
}

let validator;
try {
  validator = createRequire(path.join(path.resolve(modul), 'x.js'))('gltf-validator');
} catch (e) {
  console.log(`validasi-gltf: gltf-validator not found under ${modul} (scripts/setup installs it); skipped`);
  process.exit(77);
}

function semuaGlb(dir) {
  const hasil = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) hasil.push(...semuaGlb(p));
    else if (e.isFile() && e.name.endsWith('.glb')) hasil.push(p);
  }
  return hasil;
}

const root = path.resolve(akar);
if (!fs.existsSync(root) || !fs.statSync(root).isDirectory()) {
  console.error(`validasi-gltf: ${akar} is not a folder`);
  process.exit(2);
}
const berkas = semuaGlb(root);
if (berkas.length === 0) {
  console.error(`validasi-gltf: no .glb files under ${akar}`);
  process.exit(1);
}

let galat = 0, peringatan = 0, gagal = 0;
for (const f of berkas) {
  const dir = path.dirname(f);
  // External files (the shared colour map) are read only from inside the validated tree.
  const sumberLuar = (uri) => new Promise((resolve, reject) => {
    const p = path.resolve(dir, decodeURIComponent(uri));
    if (p !== root && !p.startsWith(root + path.sep)) return reject(`outside ${root}: ${uri}`);
    fs.readFile(p, (err, data) => (err ? reject(err.toString()) : resolve(new Uint8Array(data))));
  });
  let laporan;
  try {
    laporan = await validator.validateBytes(new Uint8Array(fs.readFileSync(f)), {
      uri: path.relative(root, f), format: 'glb', maxIssues: 0, writeTimestamp: false,
      externalResourceFunction: sumberLuar,
    });
  } catch (e) {
    console.log(`${path.relative(root, f)}: cannot validate: ${e}`);
    ++gagal;
    continue;
  }
  const isu = laporan.issues;
  galat += isu.numErrors;
  peringatan += isu.numWarnings;
  if (isu.numErrors > 0) {
    ++gagal;
    for (const m of isu.messages.filter((m) => m.severity === 0))
      console.log(`${path.relative(root, f)}: ${m.code}: ${m.message}${m.pointer ? ' at ' + m.pointer : ''}`);
  }
}
console.log(`validasi-gltf: ${berkas.length} files, ${galat} errors, ${peringatan} warnings, ${gagal} files failed`);
process.exit(gagal > 0 ? 1 : 0);
