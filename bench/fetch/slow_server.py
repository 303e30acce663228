#!/usr/bin/env python3
"""A web server on 127.0.0.1 that answers every request after a delay, for timing rounds
of fetches: /index.html links COUNT pages spread over two host names (which the fetching
side sends to 127.0.0.1, as with curl's --connect-to), /feed.xml is an RSS feed with one
item per page, /pNN.htm is a small page.

    slow_server.py PORT [--delay-ms 200] [--count 50]

Runs until it is stopped (SIGTERM or SIGINT).
"""

import argparse
import http.server
import signal
import sys
import time

HOSTS = ("pages-a.example", "pages-b.example")


def page_names(count):
    return [f"p{i:02d}.htm" for i in range(count)]


def link_addresses(port, count):
    """The pages' addresses as the index links them, alternating between the two hosts."""
    return [f"http://{HOSTS[i % 2]}:{port}/{name}" for i, name in enumerate(page_names(count))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("port", type=int)
    parser.add_argument("--delay-ms", type=int, default=200)
    parser.add_argument("--count", type=int, default=50)
    options = parser.parse_args()
    links = "".join(f'<p><a href="{address}">page {i}</a></p>\n'
                    for i, address in enumerate(link_addresses(options.port, options.count)))
    index = f"<html><head><title>Slow index</title></head><body>\n{links}</body></html>\n".encode()
    items = "".join(f"<item><title>Page {i}</title><link>{address}</link><guid>p{i:02d}</guid>"
                    f"<description>Summary of page {i}.</description></item>\n"
                    for i, address in enumerate(link_addresses(options.port, options.count)))
    feed = f"<rss version=\"2.0\"><channel><title>Slow feed</title>\n{items}</channel></rss>\n".encode()
    pages = {"/index.html": index, "/feed.xml": feed}
    for i, name in enumerate(page_names(options.count)):
        body = f"<p>Page {i}: " + "text " * 200 + "</p>"
        pages["/" + name] = f"<html><head><title>Page {i}</title></head><body>{body}</body></html>".encode()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            time.sleep(options.delay_ms / 1000)
            body = pages.get(self.path.split("?")[0])
            self.send_response(200 if body else 404)
            body = body or b"not here"
            self.send_header("Content-Type", "application/rss+xml" if self.path == "/feed.xml" else "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *arguments):
            pass

    class Server(http.server.ThreadingHTTPServer):
        request_queue_size = 128  # every fetch of a round may connect at once

    server = Server(("127.0.0.1", options.port), Handler)
    server.daemon_threads = True
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        server.serve_forever()
    except (KeyboardInterrupt, SystemExit):
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
