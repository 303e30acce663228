"""The book plug-in beside pandoc: EPUB books into text, timed, measured and compared word by word.

bench/compare calls book_job() and book_rows(). The books: Debian's own Live Systems
manual (live-manual-epub), given to both tools with its package document repaired
(its spine names each document again for every section, through manifest addresses with
a "#fragment", which pandoc refuses), and two books made here from the prose of the
Python documentation (python3-doc): one of a novel's length (about Moby-Dick's 1.2 MB of
text, 135 chapters) and a large one (3 MiB of text), as EPUB 3 with a navigation
document and an NCX.
"""

import html
import re
import subprocess
import zipfile
from collections import Counter
from pathlib import Path

LIVE_MANUAL = Path("/usr/share/doc/live-manual/epub/live-manual.en.epub")
MiB = 1 << 20

CONTAINER = ('<?xml version="1.0"?>\n<container version="1.0" '
             'xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles>'
             '<rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>'
             '</rootfiles></container>\n')


def paragraphs(text_files):
    """The prose's paragraphs (blank-line separated, markup lines left out), endlessly."""
    while True:
        for path in text_files:
            for block in path.read_text(errors="replace").split("\n\n"):
                words = " ".join(block.split())
                if len(words) > 40 and not words.startswith((".. ", "::", "===", "---", "***")):
                    yield words


def chapter_page(number, title, body):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml">'
            f'<head><title>{html.escape(title)}</title></head>\n<body><h1 id="c{number}">'
            f'{html.escape(title)}</h1>\n{body}</body></html>\n')


def make_book(path, text_files, text_size, chapters):
    """An EPUB 3 book of `chapters` chapters holding about `text_size` bytes of prose."""
    source = paragraphs(text_files)
    per_chapter = text_size // chapters
    pages, nav, ncx, manifest, spine = [], [], [], [], []
    for number in range(1, chapters + 1):
        title = f"Chapter {number}. " + " ".join(next(source).split()[:4])
        body, size = [], 0
        while size < per_chapter:
            paragraph = next(source)
            size += len(paragraph)
            # Every fifth paragraph has an emphasised word and a footnote marker.
            if len(body) % 5 == 4:
                first, _, rest = paragraph.partition(" ")
                body.append(f"<p><em>{html.escape(first)}</em> {html.escape(rest)}<sup>{number}</sup></p>\n")
            else:
                body.append(f"<p>{html.escape(paragraph)}</p>\n")
        name = f"ch{number:04d}.xhtml"
        pages.append((name, chapter_page(number, title, "".join(body))))
        manifest.append(f'<item id="c{number}" href="{name}" media-type="application/xhtml+xml"/>')
        spine.append(f'<itemref idref="c{number}"/>')
        nav.append(f'<li><a href="{name}">{html.escape(title)}</a></li>')
        ncx.append(f'<navPoint id="n{number}" playOrder="{number}"><navLabel><text>{html.escape(title)}'
                   f'</text></navLabel><content src="{name}"/></navPoint>')
    opf = ('<?xml version="1.0" encoding="utf-8"?>\n<package xmlns="http://www.idpf.org/2007/opf" '
           'version="3.0" unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/">'
           '<dc:identifier id="id">bench-book</dc:identifier><dc:title>A Long Book</dc:title>'
           '<dc:creator>The Python Documentation</dc:creator><dc:language>en</dc:language>'
           '</metadata><manifest>'
           '<item id="nav" href="nav.xhtml" properties="nav" media-type="application/xhtml+xml"/>'
           '<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>'
           + "".join(manifest) + '</manifest><spine toc="ncx">' + "".join(spine) + "</spine></package>\n")
    nav_page = ('<?xml version="1.0" encoding="utf-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml" '
                'xmlns:epub="http://www.idpf.org/2007/ops"><head><title>Contents</title></head><body>'
                '<nav epub:type="toc"><ol>' + "".join(nav) + "</ol></nav></body></html>\n")
    ncx_file = ('<?xml version="1.0" encoding="utf-8"?>\n<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" '
                'version="2005-1"><head/><docTitle><text>A Long Book</text></docTitle><navMap>'
                + "".join(ncx) + "</navMap></ncx>\n")
    with zipfile.ZipFile(path, "w") as book:
        book.writestr("mimetype", "application/epub+zip", compress_type=zipfile.ZIP_STORED)
        book.writestr("META-INF/container.xml", CONTAINER, compress_type=zipfile.ZIP_DEFLATED)
        for name, data in [("OEBPS/content.opf", opf), ("OEBPS/nav.xhtml", nav_page), ("OEBPS/toc.ncx", ncx_file)] + \
                [("OEBPS/" + name, page) for name, page in pages]:
            book.writestr(name, data, compress_type=zipfile.ZIP_DEFLATED)
    return path


def repaired_live_manual(path):
    """The Live Systems manual with the manifest items whose address has a "#fragment"
    (and the spine entries naming them) left out: pandoc stops at the first of them."""
    with zipfile.ZipFile(LIVE_MANUAL) as source, zipfile.ZipFile(path, "w") as book:
        for entry in source.infolist():
            data = source.read(entry)
            if entry.filename.endswith(".opf"):
                text = data.decode()
                ids = re.findall(r'<item[^>]*id="([^"]+)"[^>]*href="[^"]*#[^"]*"', text)
                text = re.sub(r'<item[^>]*href="[^"]*#[^"]*"[^>]*/>\s*', "", text)
                for item in ids:
                    text = re.sub(r'<itemref[^>]*idref="%s"[^>]*/>\s*' % re.escape(item), "", text)
                data = text.encode()
            book.writestr(entry, data)
    return path


def words(text):
    return Counter(re.findall(r"\w+", text))


def agreement(ours, theirs):
    """Word-level F1 of two texts: the words both have (counted with repeats) against the
    words of each."""
    common = sum((ours & theirs).values())
    total = sum(ours.values()) + sum(theirs.values())
    return 2 * common / total if total else 1.0


def heap_peak_bytes(folder, bin_dir):
    """The plug-in's own memory: the largest heap (blocks and their overhead) valgrind's
    massif sees during -r0. The resident size also counts the shared libraries and the
    pages of ICU's data that the translation touches, which no book makes larger."""
    report = folder / "massif.out"
    subprocess.run(["valgrind", "--tool=massif", f"--massif-out-file={report}", f"{bin_dir}/bookclip", "-r0"],
                   check=True, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    heap = 0
    for line in report.read_text().splitlines():
        if line.startswith("mem_heap_B="):
            heap = int(line.split("=")[1])
        elif line.startswith("mem_heap_extra_B="):
            peak = max(peak, heap + int(line.split("=")[1]))
    return peak


def book_job(work, bin_dir, runs, hyperfine, peak_memory_kib, say):
    """Each book: cliphost's whole task and bookclip -r0 alone beside pandoc -t plain."""
    text_files = sorted(Path("/usr/share/doc/python3.11/html/_sources").rglob("*.txt"))
    books = [
        ("Live Systems manual (Debian, repaired)", repaired_live_manual(work / "live-manual.epub")),
        ("novel-length book, 1.2 MB of text", make_book(work / "novel.epub", text_files, 1_200_000, 135)),
        ("large book, 3 MiB of text", make_book(work / "large.epub", text_files, 3 * MiB, 300)),
    ]
    results = []
    for title, book in books:
        say(f"Books: {title}: cliphost run bookclip, bookclip -r0 and pandoc -t plain")
        folder = work / (book.stem + "-task")
        folder.mkdir()
        (folder / "bookin.tmp").write_bytes(book.read_bytes())
        # Generic doc without contents: the text pandoc's plain reading has, plus the
        # title, author and chapter titles the doc adds.
        params = ("[ Unnamed Book ]\nFILE 2 250 199\n" + book.name + "\nBook File\n"
                  "RADIO 3 1\nPelagra\nGeneric Doc\nOutput Format\n"
                  "CHECKBOX 2 0\nTable of Contents\nOptions\n").replace("\n", "\r\n")
        (folder / "params.in").write_text(params)
        cliphost = (f"{bin_dir}/cliphost run bookclip --set 'Book File={book.name}' "
                    f"--set 'Output Format=Generic Doc' --out {book.stem}-out --work {book.stem}-work "
                    f"> /dev/null 2>&1")
        plugin = f"cd {folder.name} && {bin_dir}/bookclip -r0"
        pandoc = f"pandoc -f epub -t plain --wrap=none {book.name} -o {book.stem}-pandoc.txt"
        pandoc_runs = 2 if book.stat().st_size > MiB else max(2, min(runs, 5))
        task_s, plugin_s = hyperfine(work, book.stem + "-ours", [cliphost, plugin], runs, [], warmup=1)
        pandoc_s, = hyperfine(work, book.stem + "-pandoc", [pandoc], pandoc_runs, [], warmup=0)
        ours_text = (folder / "bookout.tmp").read_bytes().decode("cp1252", errors="replace")
        theirs_text = (work / f"{book.stem}-pandoc.txt").read_text(errors="replace")
        ours_words, theirs_words = words(ours_text), words(theirs_text)
        if not list((work / f"{book.stem}-out").glob("*.pdb")):
            raise SystemExit(f"cliphost wrote no database for {book.name}")
        results.append({
            "title": title, "size": book.stat().st_size, "task_s": task_s, "plugin_s": plugin_s,
            "pandoc_s": pandoc_s, "agreement": agreement(ours_words, theirs_words),
            "ours_words": sum(ours_words.values()), "pandoc_words": sum(theirs_words.values()),
            "plugin_kib": peak_memory_kib(work, plugin),
            "heap_bytes": heap_peak_bytes(folder, bin_dir),
            "task_kib": peak_memory_kib(work, cliphost),
            "pandoc_kib": peak_memory_kib(work, pandoc, runs=1),
        })
    baseline = peak_memory_kib(work, f"{bin_dir}/bookclip -n > /dev/null")
    return {"books": results, "baseline_kib": baseline}


def book_rows(row, book):
    """Per book: speed against pandoc (goal 20x), words agreed, peak memory (goal: at most
    three times the book file; the process's own start-up size is shown beside it)."""
    for result in book["books"]:
        speed = result["pandoc_s"] / result["task_s"]
        row(f"EPUB to doc: {result['title']}", f"cliphost run bookclip {result['task_s'] * 1e3:.0f} ms",
            f"pandoc -t plain {result['pandoc_s'] * 1e3:.0f} ms", f"{speed:.0f}x faster", ">= 20x", speed >= 20)
        row("  the plug-in's -r0 alone", f"bookclip {result['plugin_s'] * 1e3:.0f} ms", "",
            f"{result['pandoc_s'] / result['plugin_s']:.0f}x faster", "report", None)
        row("  words as pandoc reads them", f"{result['agreement'] * 100:.1f}% agree (F1)",
            f"{result['ours_words']} / {result['pandoc_words']} words", "", "report", None)
        size = result["size"]
        row(f"  peak heap (book file {size / 1e6:.2f} MB)", f"bookclip {result['heap_bytes'] / 1e6:.2f} MB",
            "", f"{result['heap_bytes'] / size:.1f}x the file", "<= 3x the file", result["heap_bytes"] <= 3 * size)
        row("  peak resident size", f"bookclip {result['plugin_kib'] / 1024:.1f} MiB "
            f"(start-up {book['baseline_kib'] / 1024:.1f})", f"pandoc {result['pandoc_kib'] / 1024:.0f} MiB",
            f"{result['pandoc_kib'] / result['plugin_kib']:.0f}x less", "report", None)
