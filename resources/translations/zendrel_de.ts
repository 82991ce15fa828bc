<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ActiveMovieControlPanel</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
</context>
<context>
    <name>ActiveMovieDisplayPanel</name>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>ActiveMovieFullScreen</name>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
</context>
<context>
    <name>ActiveMoviePositionBar</name>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>All Active Movie and play list files</source>
        <translation>Alle Active-Movie- und Wiedergabelistendateien</translation>
    </message>
    <message>
        <source>All audio files</source>
        <translation>Alle Audiodateien</translation>
    </message>
    <message>
        <source>All video files</source>
        <translation>Alle Videodateien</translation>
    </message>
    <message>
        <source>MPEG files</source>
        <translation>MPEG-Dateien</translation>
    </message>
    <message>
        <source>Quick Time files</source>
        <translation>QuickTime-Dateien</translation>
    </message>
    <message>
        <source>Video For Windows files</source>
        <translation>Video-für-Windows-Dateien</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Play list files (*.m3u;*.lst)</source>
        <translation>Wiedergabelisten (*.m3u;*.lst)</translation>
    </message>
</context>
<context>
    <name>HandOffClient</name>
    <message>
        <source>handed over</source>
        <translation>übergeben</translation>
    </message>
    <message>
        <source>no running Zendrel window matched its stored caption</source>
        <translation>kein laufendes Zendrel-Fenster passte zu seinem gespeicherten Titel</translation>
    </message>
    <message>
        <source>the running Zendrel refused the request</source>
        <translation>das laufende Zendrel hat die Anfrage abgelehnt</translation>
    </message>
    <message>
        <source>the running Zendrel refused the request: its arguments are over 16 MiB</source>
        <translation>das laufende Zendrel hat die Anfrage abgelehnt: ihre Argumente sind größer als 16 MiB</translation>
    </message>
    <message>
        <source>the running Zendrel is busy: too many requests wait to be opened; try again later</source>
        <translation>das laufende Zendrel ist beschäftigt: zu viele Anfragen warten aufs Öffnen; versuchen Sie es später noch einmal</translation>
    </message>
    <message>
        <source>the running Zendrel did not answer in time</source>
        <translation>das laufende Zendrel hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>the running Zendrel does not listen for hand-offs</source>
        <translation>das laufende Zendrel nimmt keine Übergaben an</translation>
    </message>
</context>
<context>
    <name>Launcher</name>
    <message>
        <source>Usage: zendrel [path...]
       zendrel --help | --version

Plays audio and video files, folders and play lists (.m3u, .m3u8, .lst) and
streams by URL. Only one player runs per user: a later start hands its paths
to the running player and ends.

Every argument is a path, also one that begins with a dash; only a lone
--help or --version is an option. A file of that name opens as ./--help,
or after --.

Keys in the player window:
  O  open file          P  play/pause          E  edit the play list
  &lt; or ,  previous      &gt; or .  next           A  about
  H  hide to the tray   M  minimise            F11  full screen
  Left/Right  seek 5 s  Up/Down  volume        Shift+F10  the picture&apos;s menu
  Alt+Down or F4  a toolbar button&apos;s menu

See zendrel(1) for the files it writes.
</source>
        <translation>Aufruf: zendrel [Pfad...]
        zendrel --help | --version

Spielt Audio- und Videodateien, Ordner und Wiedergabelisten (.m3u, .m3u8, .lst)
und Streams per URL ab. Je Benutzer läuft nur ein Player: ein späterer Start
übergibt seine Pfade an den laufenden Player und endet.

Jedes Argument ist ein Pfad, auch eines, das mit einem Strich beginnt; nur ein
alleinstehendes --help oder --version ist eine Option. Eine Datei dieses Namens
öffnet sich als ./--help oder nach --.

Tasten im Player-Fenster:
  O  Datei öffnen        P  Wiedergabe/Pause    E  Wiedergabeliste bearbeiten
  &lt; oder ,  zurück       &gt; oder .  weiter       A  Info
  H  in den Infobereich  M  minimieren          F11  Vollbild
  Links/Rechts  5 s springen  Auf/Ab  Lautstärke  Umschalt+F10  Menü des Bildes
  Alt+Ab oder F4  Menü eines Werkzeugknopfs

zendrel(1) nennt die Dateien, die er schreibt.
</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>handed over to the player already running for this user, on %1</source>
        <translation>an den Player übergeben, der für diesen Benutzer schon läuft, auf %1</translation>
    </message>
    <message>
        <source>cannot load the player: %1</source>
        <translation>der Player kann nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>the arguments are over %1 MiB; nothing was opened</source>
        <translation>die Argumente sind größer als %1 MiB; nichts wurde geöffnet</translation>
    </message>
    <message>
        <source>cannot note the display in %1: %2</source>
        <translation>die Anzeige kann nicht in %1 vermerkt werden: %2</translation>
    </message>
    <message>
        <source>cannot take the instance lock %1: %2</source>
        <translation>die Instanzsperre %1 kann nicht genommen werden: %2</translation>
    </message>
</context>
<context>
    <name>MediaUrl</name>
    <message>
        <source>Zendrel plays %1 and file URLs on this computer</source>
        <translation>Zendrel spielt %1 und file-URLs auf diesem Computer ab</translation>
    </message>
    <message>
        <source>it is not a valid URL</source>
        <translation>das ist keine gültige URL</translation>
    </message>
    <message>
        <source>it names a file on another computer (%1)</source>
        <translation>sie nennt eine Datei auf einem anderen Computer (%1)</translation>
    </message>
    <message>
        <source>a file URL names a full path (file:///folder/name)</source>
        <translation>eine file-URL nennt einen vollständigen Pfad (file:///Ordner/Name)</translation>
    </message>
    <message>
        <source>it holds a NUL character</source>
        <translation>sie enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>%1 URLs are not played</source>
        <translation>%1-URLs werden nicht abgespielt</translation>
    </message>
</context>
<context>
    <name>MpvHandle</name>
    <message>
        <source>Media engine: cannot create the mpv core</source>
        <translation>Medien-Engine: Der mpv-Kern kann nicht erzeugt werden</translation>
    </message>
</context>
<context>
    <name>MpvSoftwareVideo</name>
    <message>
        <source>No picture: the media engine cannot draw here</source>
        <translation>Kein Bild: Die Medien-Engine kann hier nicht zeichnen</translation>
    </message>
</context>
<context>
    <name>MpvVideoWidget</name>
    <message>
        <source>No picture: this computer offers no OpenGL 2.1</source>
        <translation>Kein Bild: Dieser Computer bietet kein OpenGL 2.1</translation>
    </message>
    <message>
        <source>No picture: the media engine cannot draw with this computer&apos;s OpenGL</source>
        <translation>Kein Bild: Die Medien-Engine kann mit dem OpenGL dieses Computers nicht zeichnen</translation>
    </message>
</context>
<context>
    <name>PictureMenu</name>
    <message>
        <source>&amp;Audio Track</source>
        <translation>&amp;Tonspur</translation>
    </message>
    <message>
        <source>&amp;Subtitles</source>
        <translation>&amp;Untertitel</translation>
    </message>
    <message>
        <source>S&amp;peed</source>
        <translation>&amp;Geschwindigkeit</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>&amp;Mute</source>
        <translation>&amp;Stumm</translation>
    </message>
    <message>
        <source>Save &amp;Frame</source>
        <translation>&amp;Bild speichern</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Load Subtitle File…</source>
        <translation>Untertiteldatei laden…</translation>
    </message>
    <message>
        <source>Load Subtitle File</source>
        <translation>Untertiteldatei laden</translation>
    </message>
    <message>
        <source>Subtitle files</source>
        <translation>Untertiteldateien</translation>
    </message>
    <message>
        <source>Frame saved: %1</source>
        <translation>Bild gespeichert: %1</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Audiogerät</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>A–B Loop</source>
        <translation>A–B-Schleife</translation>
    </message>
    <message>
        <source>Set A</source>
        <translation>A setzen</translation>
    </message>
    <message>
        <source>Set B</source>
        <translation>B setzen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Aufheben</translation>
    </message>
    <message>
        <source>Subtitle Delay</source>
        <translation>Untertitelverzögerung</translation>
    </message>
    <message>
        <source>−100 ms</source>
        <translation>−100 ms</translation>
    </message>
    <message>
        <source>+100 ms</source>
        <translation>+100 ms</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Audio Delay</source>
        <translation>Tonverzögerung</translation>
    </message>
    <message>
        <source>Aspect Ratio</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Next Frame</source>
        <translation>Nächstes Bild</translation>
    </message>
    <message>
        <source>Previous Frame</source>
        <translation>Vorheriges Bild</translation>
    </message>
    <message>
        <source>Previous Chapter</source>
        <translation>Vorheriges Kapitel</translation>
    </message>
    <message>
        <source>Next Chapter</source>
        <translation>Nächstes Kapitel</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
</context>
<context>
    <name>PlaybackController</name>
    <message>
        <source>Cannot keep where media were left in %1: %2</source>
        <translation>Wo Medien verlassen wurden, kann nicht in %1 festgehalten werden: %2</translation>
    </message>
</context>
<context>
    <name>ResumePositions</name>
    <message>
        <source>cannot make the folder: %1</source>
        <translation>der Ordner kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>cannot lock %1: %2</source>
        <translation>%1 kann nicht gesperrt werden: %2</translation>
    </message>
    <message>
        <source>cannot move the unreadable file aside: %1</source>
        <translation>die unlesbare Datei kann nicht beiseitegelegt werden: %1</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>First of all - you need ActiveMovie to be installed </source>
        <translation>Zuallererst - ActiveMovie muss installiert sein </translation>
    </message>
    <message>
        <source>(included in MS Internet Explorer) </source>
        <translation>(im MS Internet Explorer enthalten) </translation>
    </message>
    <message>
        <source>if not then go and get it at </source>
        <translation>wenn nicht, dann holen Sie es bei </translation>
    </message>
    <message>
        <source>You can also check updates of Zendrel at</source>
        <translation>Neue Versionen von Zendrel finden Sie auch unter</translation>
    </message>
    <message>
        <source>Zendrel is so simple that it needs little help - you </source>
        <translation>Zendrel ist so einfach, dass es kaum Hilfe braucht - Sie </translation>
    </message>
    <message>
        <source>just us buttons on toolbars. But there are things to </source>
        <translation>benutzen einfach die Knöpfe der Werkzeugleisten. Aber einiges </translation>
    </message>
    <message>
        <source>mention because they are hidden - control keys </source>
        <translation>ist zu erwähnen, weil es verborgen ist - Steuertasten </translation>
    </message>
    <message>
        <source>( when Zendrel window is active ) :</source>
        <translation>( wenn das Zendrel-Fenster aktiv ist ) :</translation>
    </message>
    <message>
        <source>  A = About window;</source>
        <translation>  A = Info-Fenster;</translation>
    </message>
    <message>
        <source>  E = Edit current playlist;</source>
        <translation>  E = aktuelle Wiedergabeliste bearbeiten;</translation>
    </message>
    <message>
        <source>  H = Hide window completely;</source>
        <translation>  H = Fenster ganz ausblenden;</translation>
    </message>
    <message>
        <source>  &lt; or , = Previous fragment;</source>
        <translation>  &lt; oder , = vorheriges Stück;</translation>
    </message>
    <message>
        <source>  &gt; or . = Next fragment;</source>
        <translation>  &gt; oder . = nächstes Stück;</translation>
    </message>
    <message>
        <source>  O = Open file;</source>
        <translation>  O = Datei öffnen;</translation>
    </message>
    <message>
        <source>  P = Play/Pause fragment;</source>
        <translation>  P = Stück abspielen/anhalten;</translation>
    </message>
    <message>
        <source>Zendrel also has tray icon ( there, in bottom-right </source>
        <translation>Zendrel hat auch ein Symbol im Infobereich ( dort, rechts unten </translation>
    </message>
    <message>
        <source>corner of the screen).</source>
        <translation>in der Ecke des Bildschirms).</translation>
    </message>
    <message>
        <source>If you click on it Zendrel toggles play/pause.</source>
        <translation>Ein Klick darauf schaltet zwischen Wiedergabe und Pause um.</translation>
    </message>
    <message>
        <source>If you double click - Zendrel window becomes visible.</source>
        <translation>Ein Doppelklick - das Zendrel-Fenster wird sichtbar.</translation>
    </message>
    <message>
        <source>If you right-click on tray icon then popup menu appears.</source>
        <translation>Ein Rechtsklick auf das Symbol öffnet ein Menü.</translation>
    </message>
    <message>
        <source>You can load (create) and edit playlists i.e. lists of </source>
        <translation>Sie können Wiedergabelisten, also Listen von abzuspielenden </translation>
    </message>
    <message>
        <source>files to play with playlist editor and you can choose </source>
        <translation>Dateien, im Listeneditor laden (anlegen) und bearbeiten und </translation>
    </message>
    <message>
        <source>what file to play from combobox in bottom toolbar of </source>
        <translation>die abzuspielende Datei im Auswahlfeld der unteren Werkzeugleiste von </translation>
    </message>
    <message>
        <source>Zendrel.</source>
        <translation>Zendrel wählen.</translation>
    </message>
    <message>
        <source>Zendrel supports drug&apos;n&apos;drop to play file </source>
        <translation>Zendrel unterstützt Ziehen und Ablegen zum Abspielen einer Datei </translation>
    </message>
    <message>
        <source>in main window and in playlist editor. </source>
        <translation>im Hauptfenster und im Listeneditor. </translation>
    </message>
    <message>
        <source>Command line parameter also supported.</source>
        <translation>Auch Befehlszeilenparameter werden unterstützt.</translation>
    </message>
    <message>
        <source>Added options button:</source>
        <translation>Neuer Knopf „Optionen“:</translation>
    </message>
    <message>
        <source> - High Priority - player gets higher execution priority</source>
        <translation> - Hohe Priorität - der Player erhält eine höhere Priorität</translation>
    </message>
    <message>
        <source>over other programs and plays files more smoothly.</source>
        <translation>als andere Programme und spielt Dateien flüssiger ab.</translation>
    </message>
    <message>
        <source> - Continuous Play - player cycles playlist, i.e. after</source>
        <translation> - Endloswiedergabe - der Player wiederholt die Liste, d. h. nach</translation>
    </message>
    <message>
        <source>the last file played it plays first file again.</source>
        <translation>der letzten Datei spielt er wieder die erste.</translation>
    </message>
    <message>
        <source>Try it and enjoy!</source>
        <translation>Probieren Sie es aus und viel Spaß!</translation>
    </message>
    <message>
        <source>December 5, 1997</source>
        <translation>5. Dezember 1997</translation>
    </message>
    <message>
        <source>Next versions can become shareware.</source>
        <translation>Künftige Versionen können Shareware werden.</translation>
    </message>
    <message>
        <source>Any comments, please, send to </source>
        <translation>Anmerkungen bitte an </translation>
    </message>
    <message>
        <source>Zendrel is the wrapper</source>
        <translation>Zendrel ist die Hülle</translation>
    </message>
    <message>
        <source>of Microsoft ActiveMovie</source>
        <translation>des Microsoft-ActiveMovie-</translation>
    </message>
    <message>
        <source>control.</source>
        <translation>Steuerelements.</translation>
    </message>
    <message>
        <source>Zendrel allows you control</source>
        <translation>Mit Zendrel steuern Sie</translation>
    </message>
    <message>
        <source>ActiveMovie manually or</source>
        <translation>ActiveMovie von Hand oder</translation>
    </message>
    <message>
        <source>through playlists.</source>
        <translation>über Wiedergabelisten.</translation>
    </message>
    <message>
        <source>About Zendrel</source>
        <translation>Über Zendrel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Go to Active Movie</source>
        <translation>Zu Active Movie</translation>
    </message>
    <message>
        <source>Go to Zendrel</source>
        <translation>Zu Zendrel</translation>
    </message>
    <message>
        <source>Zendrel is currently in testing stage, so any help is greatly appreciated. Enjoy!</source>
        <translation>Zendrel befindet sich noch in der Testphase, daher ist jede Hilfe sehr willkommen. Viel Spaß!</translation>
    </message>
    <message>
        <source>Author: %1</source>
        <translation>Autor: %1</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Distribution</source>
        <translation>Weitergabe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Register file types</source>
        <translation>Dateitypen registrieren</translation>
    </message>
    <message>
        <source>Version %1.%2</source>
        <translation>Version %1.%2</translation>
    </message>
    <message>
        <source>Compiled %1</source>
        <translation>Erstellt am %1</translation>
    </message>
    <message>
        <source>Unregister file types</source>
        <translation>Dateitypen freigeben</translation>
    </message>
</context>
<context>
    <name>TActiveMovie</name>
    <message>
        <source>Open a file or drop one here</source>
        <translation>Öffnen Sie eine Datei oder legen Sie eine hier ab</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>No medium is open</source>
        <translation>Kein Medium ist geöffnet</translation>
    </message>
    <message>
        <source>the media engine quit</source>
        <translation>die Medien-Engine wurde beendet</translation>
    </message>
    <message>
        <source>it is a list of media</source>
        <translation>es ist eine Liste von Medien</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot play: %1</source>
        <translation>Wiedergabe nicht möglich: %1</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>Speed %1×</source>
        <translation>Geschwindigkeit %1×</translation>
    </message>
    <message>
        <source>Track %1</source>
        <translation>Spur %1</translation>
    </message>
    <message>
        <source>Audio: %1</source>
        <translation>Ton: %1</translation>
    </message>
    <message>
        <source>Audio off</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>Subtitles: %1</source>
        <translation>Untertitel: %1</translation>
    </message>
    <message>
        <source>Subtitles off</source>
        <translation>Untertitel aus</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Volume %1%</source>
        <translation>Lautstärke %1 %</translation>
    </message>
    <message>
        <source>The medium has no picture to save</source>
        <translation>Das Medium hat kein Bild zum Speichern</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Verbindung wird aufgebaut…</translation>
    </message>
    <message>
        <source>Chapter %1</source>
        <translation>Kapitel %1</translation>
    </message>
    <message>
        <source>The medium has no chapter %1</source>
        <translation>Das Medium hat kein Kapitel %1</translation>
    </message>
    <message>
        <source>A–B loop: %1 – %2</source>
        <translation>A–B-Schleife: %1 – %2</translation>
    </message>
    <message>
        <source>Loop A: %1</source>
        <translation>Schleife A: %1</translation>
    </message>
    <message>
        <source>Loop B: %1</source>
        <translation>Schleife B: %1</translation>
    </message>
    <message>
        <source>A–B loop off</source>
        <translation>A–B-Schleife aus</translation>
    </message>
    <message>
        <source>Subtitle delay: %1</source>
        <translation>Untertitelverzögerung: %1</translation>
    </message>
    <message>
        <source>Audio delay: %1</source>
        <translation>Tonverzögerung: %1</translation>
    </message>
    <message>
        <source>Unknown aspect ratio &quot;%1&quot;</source>
        <translation>Unbekanntes Seitenverhältnis „%1“</translation>
    </message>
    <message>
        <source>Aspect: Auto</source>
        <translation>Seitenverhältnis: automatisch</translation>
    </message>
    <message>
        <source>Aspect: %1</source>
        <translation>Seitenverhältnis: %1</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>The sound device &quot;%1&quot; is not there</source>
        <translation>Das Audiogerät „%1“ ist nicht vorhanden</translation>
    </message>
    <message>
        <source>Audio device: %1</source>
        <translation>Audiogerät: %1</translation>
    </message>
    <message>
        <source>The audio device &quot;%1&quot; is not there: playing on the automatic one</source>
        <translation>Das Audiogerät „%1“ ist nicht vorhanden: Wiedergabe über das automatische</translation>
    </message>
    <message>
        <source>not found on the server</source>
        <translation>auf dem Server nicht gefunden</translation>
    </message>
    <message>
        <source>access denied by the server (error %1)</source>
        <translation>Zugriff vom Server verweigert (Fehler %1)</translation>
    </message>
    <message>
        <source>the server failed (error %1)</source>
        <translation>Fehler auf dem Server (Fehler %1)</translation>
    </message>
    <message>
        <source>too many redirects</source>
        <translation>zu viele Weiterleitungen</translation>
    </message>
    <message>
        <source>redirected to an address that is not played</source>
        <translation>weitergeleitet an eine Adresse, die nicht abgespielt wird</translation>
    </message>
    <message>
        <source>the server refused the connection</source>
        <translation>der Server hat die Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>no server of that name was found</source>
        <translation>kein Server dieses Namens gefunden</translation>
    </message>
    <message>
        <source>the server did not answer</source>
        <translation>der Server hat nicht geantwortet</translation>
    </message>
    <message>
        <source>the server refused it (error %1)</source>
        <translation>der Server hat abgelehnt (Fehler %1)</translation>
    </message>
    <message>
        <source>The frame could not be taken from the medium</source>
        <translation>Das Bild konnte dem Medium nicht entnommen werden</translation>
    </message>
    <message>
        <source>The frame could not be saved to %1: %2</source>
        <translation>Das Bild konnte nicht unter %1 gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>TMprisService</name>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>it is not a URI; %1</source>
        <translation>das ist keine URI; %1</translation>
    </message>
</context>
<context>
    <name>TPlayList</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Datei %1 kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>TPlayerForm</name>
    <message>
        <source>Open &amp;URL…</source>
        <translation>&amp;URL öffnen…</translation>
    </message>
    <message>
        <source>Reopen</source>
        <translation>Erneut öffnen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Ausblenden</translation>
    </message>
    <message>
        <source>&amp;Minimize</source>
        <translation>&amp;Minimieren</translation>
    </message>
    <message>
        <source>&amp;Original</source>
        <translation>&amp;Original</translation>
    </message>
    <message>
        <source>&amp;Double Original</source>
        <translation>&amp;Doppelte Größe</translation>
    </message>
    <message>
        <source>1/2 Screen</source>
        <translation>1/2 Bildschirm</translation>
    </message>
    <message>
        <source>1/4 Screen</source>
        <translation>1/4 Bildschirm</translation>
    </message>
    <message>
        <source>1/16 Screen</source>
        <translation>1/16 Bildschirm</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message>
        <source>&amp;High Priority</source>
        <translation>&amp;Hohe Priorität</translation>
    </message>
    <message>
        <source>&amp;Continuous Play</source>
        <translation>&amp;Endloswiedergabe</translation>
    </message>
    <message>
        <source>&amp;Resume Playback</source>
        <translation>&amp;Wiedergabe fortsetzen</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Play/Pause</source>
        <translation>&amp;Wiedergabe/Pause</translation>
    </message>
    <message>
        <source>P&amp;revious</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>File Zendrel Toolbar</source>
        <translation>Zendrel-Dateileiste</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Edit playlist</source>
        <translation>Wiedergabeliste bearbeiten</translation>
    </message>
    <message>
        <source>Hide window</source>
        <translation>Fenster ausblenden</translation>
    </message>
    <message>
        <source>Change Display</source>
        <translation>Anzeige ändern</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Select Zendrel Toolbar</source>
        <translation>Zendrel-Auswahlleiste</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Play list</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source>ActiveMovie control is not installed or not regitered!</source>
        <translation>Das ActiveMovie-Steuerelement ist nicht installiert oder nicht registriert!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>The command line cannot be handed over</source>
        <translation>Die Befehlszeile kann nicht übergeben werden</translation>
    </message>
    <message>
        <source>Open URL</source>
        <translation>URL öffnen</translation>
    </message>
    <message>
        <source>URL of the stream or file:</source>
        <translation>URL des Streams oder der Datei:</translation>
    </message>
    <message>
        <source>Left out: %1</source>
        <translation>Ausgelassen: %1</translation>
    </message>
    <message>
        <source>Resumed at %1</source>
        <translation>Fortgesetzt bei %1</translation>
    </message>
    <message>
        <source>Always on Top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Zufällige Reihenfolge</translation>
    </message>
    <message>
        <source>Repeat One</source>
        <translation>Titel wiederholen</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Not on top</source>
        <translation>Nicht mehr im Vordergrund</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>not a URL; %1</source>
        <translation>keine URL; %1</translation>
    </message>
    <message>
        <source>Cannot find: %1</source>
        <translation>Nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Cannot open: %1</source>
        <translation>Kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Playing a film</source>
        <translation>Ein Film läuft</translation>
    </message>
    <message>
        <source>Shuffle on</source>
        <translation>Zufällige Reihenfolge an</translation>
    </message>
    <message>
        <source>Shuffle off</source>
        <translation>Zufällige Reihenfolge aus</translation>
    </message>
    <message>
        <source>Repeat One on</source>
        <translation>Titel wiederholen an</translation>
    </message>
    <message>
        <source>Repeat One off</source>
        <translation>Titel wiederholen aus</translation>
    </message>
</context>
<context>
    <name>TRegIniFile</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Daten für „%1“ konnten nicht gesetzt werden</translation>
    </message>
    <message>
        <source>Failed to create key %1</source>
        <translation>Schlüssel %1 konnte nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>TformPLEditor</name>
    <message>
        <source>Load play list from file</source>
        <translation>Wiedergabeliste aus Datei laden</translation>
    </message>
    <message>
        <source>Save play list to file</source>
        <translation>Wiedergabeliste in Datei speichern</translation>
    </message>
    <message>
        <source>Clear play list</source>
        <translation>Wiedergabeliste leeren</translation>
    </message>
    <message>
        <source>Insert files into play list</source>
        <translation>Dateien in die Wiedergabeliste einfügen</translation>
    </message>
    <message>
        <source>Delete line</source>
        <translation>Zeile löschen</translation>
    </message>
    <message>
        <source>Sort lines</source>
        <translation>Zeilen sortieren</translation>
    </message>
    <message>
        <source>Confirm changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
    <message>
        <source>Cancel changes</source>
        <translation>Änderungen verwerfen</translation>
    </message>
    <message>
        <source>Play List Editor</source>
        <translation>Wiedergabelisten-Editor</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cancel changes?</source>
        <translation>Änderungen verwerfen?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Play list lines</source>
        <translation>Zeilen der Wiedergabeliste</translation>
    </message>
</context>
</TS>
