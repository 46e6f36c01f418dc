"""What every Python tool that runs jadwal shares.

    expected       what the window shows and where: texts, names, places
    desktop        Xvfb, openbox, a session bus; wait_for; keys and clicks
    wine           the Wine environment; the template prefix with its fonts
    targets        the desktop builds: WineTarget, QtTarget
    web_app        the browser build: WebTarget, and WebApp over Chromium
    app            App: the program on its own desktop, driven as a person
    looks          pixel checks on screenshots
    screen_reader  a Qt window's texts over AT-SPI

An entry script puts the tests folder (this package's parent) first on
sys.path and imports from here.
"""
