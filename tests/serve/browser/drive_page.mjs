// Drives headless Chromium through cliphost serve as a person would: the start page, the
// page clipper's form filled with a local page's address, Run, the progress and the
// preview, and the database downloaded. What it saw goes into files of the result folder.
//   node drive_page.mjs SERVER PAGE_ADDRESS CHROMIUM RESULT_FOLDER SCREENSHOT SANDBOX(0|1)
import { chromium } from "playwright-core";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [server, pageAddress, executablePath, results, screenshot, sandbox] = process.argv.slice(2);
const userDataDir = mkdtempSync(join(tmpdir(), "serve-chromium-"));
const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath,
  headless: true,
  chromiumSandbox: sandbox === "1",  // off only when the test runs as root
  acceptDownloads: true,
  args: [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ],
  timeout: 60000,
});
try {
  const page = context.pages()[0] ?? (await context.newPage());
  page.setDefaultTimeout(60000);
  await page.goto(server + "/");
  await page.getByRole("link", { name: "* Zoridezav Ivud Ozivedi" }).click();
  await page.getByLabel("File Name on Palm").fill("Browser Clip");
  await page.getByLabel("Download URLs or Paths").fill(pageAddress);
  await page.getByRole("radio", { name: "Generic Doc" }).check();
  await page.screenshot({ path: screenshot, fullPage: true });

  await page.getByRole("button", { name: "Run", exact: true }).click();
  await page.waitForURL(/\/runs\/\d+$/);
  // The progress lines come while the task runs; the page reloads with the results.
  await page.locator("#progress", { hasText: "Fetching " + pageAddress }).waitFor();
  await page.locator("#run-state", { hasText: "done" }).waitFor();
  const preview = page.locator("pre.doc-text");
  await preview.waitFor();
  writeFileSync(join(results, "progress.txt"), await page.locator("#progress").textContent());
  writeFileSync(join(results, "preview.txt"), await preview.textContent());

  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.getByRole("link", { name: "Download Browser_Clip.pdb" }).click(),
  ]);
  await download.saveAs(join(results, "downloaded-" + download.suggestedFilename()));
} finally {
  await context.close();
  rmSync(userDataDir, { recursive: true, force: true });
}
