// cliphost serve: the run page follows its task's progress; delete buttons ask first;
// the handheld view turns its screens; a new task's name follows its database's.
"use strict";

function shownBytes(count) {
  if (count < 10000) return count + " bytes";
  if (count < 10000000) return Math.round(count / 1024) + " KB";
  return (count / 1048576).toFixed(1) + " MB";
}

function setText(id, text) {
  const element = document.getElementById(id);
  if (element) element.textContent = text;
}

// The counts, each in its own field, as the page first drew them.
function showLive(run) {
  const pages = run.pages_total > 0;
  setText("round", String(run.round + 1));
  setText("pages-done", pages ? run.pages_done + " of " + run.pages_total : "\u2013");
  setText("pages-failed", pages ? String(run.pages_failed) : "\u2013");
  setText("bytes", run.bytes > 0
    ? shownBytes(run.bytes) + (run.bytes_total > 0 ? " of " + shownBytes(run.bytes_total) : "")
    : "\u2013");
  setText("elapsed", run.elapsed + " s");
  const bar = document.getElementById("bar");
  if (!bar) return;
  bar.hidden = !(run.bytes_total > 0);
  if (run.bytes_total > 0) {
    bar.max = run.bytes_total;
    bar.value = Math.min(run.bytes, run.bytes_total);
  }
}

function showSteps(steps) {
  const list = document.getElementById("steps");
  if (!list) return;
  list.replaceChildren(...steps.map((step) => {
    const item = document.createElement("li");
    item.className = step.class;
    item.textContent = step.text;
    return item;
  }));
}

function followProgress(box) {
  const state = document.getElementById("run-state");
  const poll = () => {
    fetch(box.dataset.progress, { cache: "no-store" })
      .then((answer) => answer.json())
      .then((run) => {
        box.textContent = run.progress;
        showSteps(run.steps);
        state.textContent = run.state;
        state.className = "badge state " + run.state;
        showLive(run);
        if (run.state === "waiting" || run.state === "running") {
          setTimeout(poll, 300);
        } else {
          location.reload();  // the page then shows the outcome and the files written
        }
      })
      .catch(() => setTimeout(poll, 1000));
  };
  poll();
}

// A new task's name follows the database name field until the user types one.
function followName(name) {
  const source = document.getElementById(name.dataset.follows);
  if (!source) return;
  let following = name.value === source.value;
  name.addEventListener("input", () => { following = false; });
  source.addEventListener("input", () => { if (following) name.value = source.value; });
}

// The handheld view: each screen is a page of its own; the arrow keys turn them, a
// bookmark jumps as soon as it is chosen, and the zoom is kept from screen to screen.
function turnScreens(handheld) {
  const go = (id) => {
    const link = document.getElementById(id);
    if (link && link.href) location.href = link.href;
  };
  document.addEventListener("keydown", (event) => {
    if (event.target.closest("input, select, textarea")) return;
    if (event.key === "ArrowRight" || event.key === "PageDown") go("hh-next");
    if (event.key === "ArrowLeft" || event.key === "PageUp") go("hh-previous");
  });
  const bookmarks = document.getElementById("hh-bookmarks");
  if (bookmarks)
    bookmarks.addEventListener("change", () => {
      if (bookmarks.value) bookmarks.form.submit();
    });
  const zoom = document.getElementById("hh-zoom");
  const setZoom = (large) => {
    handheld.classList.toggle("hh-x3", large);
    zoom.textContent = large ? "2x" : "3x";
    zoom.setAttribute("aria-pressed", String(large));
    sessionStorage.setItem("hh-zoom", large ? "3" : "2");
  };
  if (zoom) {
    setZoom(sessionStorage.getItem("hh-zoom") === "3");
    zoom.addEventListener("click", () => setZoom(!handheld.classList.contains("hh-x3")));
  }
}

document.addEventListener("DOMContentLoaded", () => {
  const box = document.getElementById("progress");
  if (box && box.dataset.progress) followProgress(box);
  document.querySelectorAll("[data-confirm]").forEach((element) => {
    const ask = (event) => {
      if (!confirm(element.dataset.confirm)) event.preventDefault();
    };
    element.addEventListener(element.tagName === "FORM" ? "submit" : "click", ask);
  });
  const handheld = document.getElementById("handheld");
  if (handheld) turnScreens(handheld);
  document.querySelectorAll("input[data-follows]").forEach(followName);
});
