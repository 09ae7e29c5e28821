// node validasi.js <validator folder> <file.glb>...: prints each file's errors; exit 1 if any has one.
const fs = require('fs');
const validator = require(process.argv[2]);
(async () => {
  let gagal = 0;
  for (const berkas of process.argv.slice(3)) {
    const hasil = await validator.validateBytes(new Uint8Array(fs.readFileSync(berkas)));
    const galat = hasil.issues.messages.filter((m) => m.severity === 0);
    if (galat.length) {
      gagal++;
      console.log(berkas + ': ' + JSON.stringify(galat.slice(0, 5)));
    }
  }
  process.exit(gagal ? 1 : 0);
})();
