"""Headless Chromium driven through the DevTools protocol, for the browser
build's test: a local static server for the site, a page, real key events,
the canvas's pixels, screenshots."""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import websocket


class Site:
    """build-web/ served on a free port of 127.0.0.1 from a thread. Served
    isolated (cross-origin isolation headers), the page's performance.now()
    counts in microseconds instead of a tenth of a millisecond."""

    def __init__(self, directory, isolated=False):
        handler = functools.partial(_IsolatedHandler if isolated else _QuietHandler,
                                    directory=directory)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class _IsolatedHandler(_QuietHandler):
    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        super().end_headers()


class Browser:
    """One Chromium with a profile of its own (its IndexedDB is drive C:)."""

    def __init__(self, chromium='/usr/bin/chromium', width=900, height=620):
        self.profile = tempfile.mkdtemp(prefix='modaon-chromium-')
        self.process = subprocess.Popen(
            [chromium, '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
             '--mute-audio', '--remote-debugging-port=0', '--user-data-dir=' + self.profile,
             '--window-size=%d,%d' % (width, height), 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError('chromium did not start')
            time.sleep(0.05)
        time.sleep(0.1)
        port, path = open(port_file).read().split()[:2]
        self.socket = websocket.create_connection('ws://127.0.0.1:%s%s' % (port, path), timeout=60)
        self.next_id = 0
        self.events = []
        target = self.call('Target.createTarget', url='about:blank')['targetId']
        self.session = self.call('Target.attachToTarget', targetId=target, flatten=True)['sessionId']
        self.call('Runtime.enable', session=True)
        self.call('Page.enable', session=True)

    def call(self, method, session=False, **params):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params}
        if session:
            message['sessionId'] = self.session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise RuntimeError('%s: %s' % (method, reply['error']))
                return reply.get('result', {})
            self.events.append(reply)

    def console(self):
        """The console lines and exceptions of the page so far."""
        lines = []
        for event in self.events:
            if event.get('method') == 'Runtime.consoleAPICalled':
                lines.append(' '.join(str(a.get('value', a.get('description', '')))
                                      for a in event['params']['args']))
            elif event.get('method') == 'Runtime.exceptionThrown':
                details = event['params']['exceptionDetails']
                lines.append('exception: ' + details.get('exception', {}).get(
                    'description', details.get('text', '')))
        return lines

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', session=True, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('page: %s' % result['exceptionDetails'])
        return result['result'].get('value')

    def open(self, url):
        self.call('Page.navigate', session=True, url=url)
        self.wait_for('document.readyState === "complete"')

    def wait_for(self, expression, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.02)
        raise RuntimeError('timed out waiting for ' + expression)

    def key(self, code, key='', shift=False, ctrl=False, alt=False):
        modifiers = (1 if alt else 0) | (2 if ctrl else 0) | (8 if shift else 0)
        for kind in ('keyDown', 'keyUp'):
            self.call('Input.dispatchKeyEvent', session=True, type=kind, code=code, key=key,
                      modifiers=modifiers)

    def screenshot(self, path):
        data = self.call('Page.captureScreenshot', session=True, format='png')['data']
        with open(path, 'wb') as out:
            out.write(base64.b64decode(data))

    def canvas_rgb(self):
        """(width, height, RGB bytes) of <canvas id="screen">."""
        width, height, data = self.evaluate(
            '(() => { const c = document.getElementById("screen");'
            ' const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;'
            ' let s = ""; for (let i = 0; i < d.length; i += 4)'
            ' s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);'
            ' return [c.width, c.height, btoa(s)]; })()')
        return width, height, base64.b64decode(data)

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)
