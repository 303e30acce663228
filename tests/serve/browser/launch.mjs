// Starts headless Chromium for the browser scripts in a fresh profile folder, and removes
// that folder again once the work given is done.
import { chromium } from "playwright-core";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// Runs work(page) on the first page of a new browser; more launch options (such as
// acceptDownloads) come in `options`. The sandbox is off only when the test runs as root.
export async function withPage(executablePath, sandbox, options, work) {
  const userDataDir = mkdtempSync(join(tmpdir(), "serve-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath,
    headless: true,
    chromiumSandbox: sandbox === "1",
    ...options,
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
    await work(page);
  } finally {
    await context.close();
    rmSync(userDataDir, { recursive: true, force: true });
  }
}
