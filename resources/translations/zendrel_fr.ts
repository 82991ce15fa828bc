<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ActiveMovieControlPanel</name>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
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
        <translation>Lecture</translation>
    </message>
</context>
<context>
    <name>ActiveMovieDisplayPanel</name>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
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
        <translation>Plein écran</translation>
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
        <translation>Volume</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>All Active Movie and play list files</source>
        <translation>Tous les fichiers Active Movie et listes de lecture</translation>
    </message>
    <message>
        <source>All audio files</source>
        <translation>Tous les fichiers audio</translation>
    </message>
    <message>
        <source>All video files</source>
        <translation>Tous les fichiers vidéo</translation>
    </message>
    <message>
        <source>MPEG files</source>
        <translation>Fichiers MPEG</translation>
    </message>
    <message>
        <source>Quick Time files</source>
        <translation>Fichiers QuickTime</translation>
    </message>
    <message>
        <source>Video For Windows files</source>
        <translation>Fichiers Video pour Windows</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Play list files (*.m3u;*.lst)</source>
        <translation>Listes de lecture (*.m3u;*.lst)</translation>
    </message>
</context>
<context>
    <name>HandOffClient</name>
    <message>
        <source>handed over</source>
        <translation>transmis</translation>
    </message>
    <message>
        <source>no running Zendrel window matched its stored caption</source>
        <translation>aucune fenêtre Zendrel en cours ne correspondait à son titre enregistré</translation>
    </message>
    <message>
        <source>the running Zendrel refused the request</source>
        <translation>le Zendrel en cours a refusé la demande</translation>
    </message>
    <message>
        <source>the running Zendrel refused the request: its arguments are over 16 MiB</source>
        <translation>le Zendrel en cours a refusé la demande : ses arguments dépassent 16 Mio</translation>
    </message>
    <message>
        <source>the running Zendrel is busy: too many requests wait to be opened; try again later</source>
        <translation>le Zendrel en cours est occupé : trop de demandes attendent d’être ouvertes ; réessayez plus tard</translation>
    </message>
    <message>
        <source>the running Zendrel did not answer in time</source>
        <translation>le Zendrel en cours n’a pas répondu à temps</translation>
    </message>
    <message>
        <source>the running Zendrel does not listen for hand-offs</source>
        <translation>le Zendrel en cours n’attend pas de transmissions</translation>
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
        <translation>Utilisation : zendrel [chemin...]
              zendrel --help | --version

Lit des fichiers audio et vidéo, des dossiers et des listes de lecture
(.m3u, .m3u8, .lst) et des flux par URL. Un seul lecteur tourne par
utilisateur : un lancement ultérieur transmet ses chemins au lecteur en cours
et se termine.

Chaque argument est un chemin, même s’il commence par un tiret ; seuls --help
et --version seuls sont des options. Un fichier de ce nom s’ouvre en ./--help
ou après --.

Touches de la fenêtre du lecteur :
  O  ouvrir un fichier   P  lecture/pause       E  modifier la liste
  &lt; ou ,  précédent      &gt; ou .  suivant        A  à propos
  H  masquer             M  réduire             F11  plein écran
  Gauche/Droite  saut de 5 s  Haut/Bas  volume  Maj+F10  menu de l’image
  Alt+Bas ou F4  menu d’un bouton de la barre d’outils

zendrel(1) indique les fichiers qu’il écrit.
</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: %2</source>
        <translation>impossible d’ouvrir « %1 » : %2</translation>
    </message>
    <message>
        <source>handed over to the player already running for this user, on %1</source>
        <translation>transmis au lecteur qui tourne déjà pour cet utilisateur, sur %1</translation>
    </message>
    <message>
        <source>cannot load the player: %1</source>
        <translation>impossible de charger le lecteur : %1</translation>
    </message>
    <message>
        <source>the arguments are over %1 MiB; nothing was opened</source>
        <translation>les arguments dépassent %1 Mio ; rien n’a été ouvert</translation>
    </message>
    <message>
        <source>cannot note the display in %1: %2</source>
        <translation>impossible de noter l’affichage dans %1 : %2</translation>
    </message>
    <message>
        <source>cannot take the instance lock %1: %2</source>
        <translation>impossible de prendre le verrou d’instance %1 : %2</translation>
    </message>
</context>
<context>
    <name>MediaUrl</name>
    <message>
        <source>Zendrel plays %1 and file URLs on this computer</source>
        <translation>Zendrel lit %1 et les URL file de cet ordinateur</translation>
    </message>
    <message>
        <source>it is not a valid URL</source>
        <translation>ce n’est pas une URL valide</translation>
    </message>
    <message>
        <source>it names a file on another computer (%1)</source>
        <translation>elle désigne un fichier sur un autre ordinateur (%1)</translation>
    </message>
    <message>
        <source>a file URL names a full path (file:///folder/name)</source>
        <translation>une URL file donne un chemin complet (file:///dossier/nom)</translation>
    </message>
    <message>
        <source>it holds a NUL character</source>
        <translation>elle contient un caractère NUL</translation>
    </message>
    <message>
        <source>%1 URLs are not played</source>
        <translation>les URL %1 ne sont pas lues</translation>
    </message>
</context>
<context>
    <name>MpvHandle</name>
    <message>
        <source>Media engine: cannot create the mpv core</source>
        <translation>Moteur multimédia : impossible de créer le cœur mpv</translation>
    </message>
</context>
<context>
    <name>MpvSoftwareVideo</name>
    <message>
        <source>No picture: the media engine cannot draw here</source>
        <translation>Pas d’image : le moteur multimédia ne peut pas dessiner ici</translation>
    </message>
</context>
<context>
    <name>MpvVideoWidget</name>
    <message>
        <source>No picture: this computer offers no OpenGL 2.1</source>
        <translation>Pas d’image : cet ordinateur n’offre pas OpenGL 2.1</translation>
    </message>
    <message>
        <source>No picture: the media engine cannot draw with this computer&apos;s OpenGL</source>
        <translation>Pas d’image : le moteur multimédia ne peut pas dessiner avec l’OpenGL de cet ordinateur</translation>
    </message>
</context>
<context>
    <name>PictureMenu</name>
    <message>
        <source>&amp;Audio Track</source>
        <translation>Piste &amp;audio</translation>
    </message>
    <message>
        <source>&amp;Subtitles</source>
        <translation>&amp;Sous-titres</translation>
    </message>
    <message>
        <source>S&amp;peed</source>
        <translation>&amp;Vitesse</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>%1×</source>
        <translation>%1×</translation>
    </message>
    <message>
        <source>&amp;Mute</source>
        <translation>&amp;Muet</translation>
    </message>
    <message>
        <source>Save &amp;Frame</source>
        <translation>Enregistrer l’&amp;image</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivés</translation>
    </message>
    <message>
        <source>Load Subtitle File…</source>
        <translation>Charger un fichier de sous-titres…</translation>
    </message>
    <message>
        <source>Load Subtitle File</source>
        <translation>Charger un fichier de sous-titres</translation>
    </message>
    <message>
        <source>Subtitle files</source>
        <translation>Fichiers de sous-titres</translation>
    </message>
    <message>
        <source>Frame saved: %1</source>
        <translation>Image enregistrée : %1</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Périphérique audio</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Chapitres</translation>
    </message>
    <message>
        <source>A–B Loop</source>
        <translation>Boucle A–B</translation>
    </message>
    <message>
        <source>Set A</source>
        <translation>Placer A</translation>
    </message>
    <message>
        <source>Set B</source>
        <translation>Placer B</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Subtitle Delay</source>
        <translation>Décalage des sous-titres</translation>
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
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Audio Delay</source>
        <translation>Décalage audio</translation>
    </message>
    <message>
        <source>Aspect Ratio</source>
        <translation>Format d’image</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Next Frame</source>
        <translation>Image suivante</translation>
    </message>
    <message>
        <source>Previous Frame</source>
        <translation>Image précédente</translation>
    </message>
    <message>
        <source>Previous Chapter</source>
        <translation>Chapitre précédent</translation>
    </message>
    <message>
        <source>Next Chapter</source>
        <translation>Chapitre suivant</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
</context>
<context>
    <name>PlaybackController</name>
    <message>
        <source>Cannot keep where media were left in %1: %2</source>
        <translation>Impossible de garder où les médias ont été laissés dans %1 : %2</translation>
    </message>
</context>
<context>
    <name>ResumePositions</name>
    <message>
        <source>cannot make the folder: %1</source>
        <translation>impossible de créer le dossier : %1</translation>
    </message>
    <message>
        <source>cannot lock %1: %2</source>
        <translation>impossible de verrouiller %1 : %2</translation>
    </message>
    <message>
        <source>cannot move the unreadable file aside: %1</source>
        <translation>impossible de mettre de côté le fichier illisible : %1</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>First of all - you need ActiveMovie to be installed </source>
        <translation>Avant tout - ActiveMovie doit être installé </translation>
    </message>
    <message>
        <source>(included in MS Internet Explorer) </source>
        <translation>(inclus dans MS Internet Explorer) </translation>
    </message>
    <message>
        <source>if not then go and get it at </source>
        <translation>sinon, allez le chercher sur </translation>
    </message>
    <message>
        <source>You can also check updates of Zendrel at</source>
        <translation>Vous trouverez aussi les mises à jour de Zendrel sur</translation>
    </message>
    <message>
        <source>Zendrel is so simple that it needs little help - you </source>
        <translation>Zendrel est si simple qu’il demande peu d’aide - vous </translation>
    </message>
    <message>
        <source>just us buttons on toolbars. But there are things to </source>
        <translation>utilisez simplement les boutons des barres d’outils. Mais certaines choses </translation>
    </message>
    <message>
        <source>mention because they are hidden - control keys </source>
        <translation>méritent d’être dites car elles sont cachées - touches de commande </translation>
    </message>
    <message>
        <source>( when Zendrel window is active ) :</source>
        <translation>( quand la fenêtre de Zendrel est active ) :</translation>
    </message>
    <message>
        <source>  A = About window;</source>
        <translation>  A = fenêtre À propos ;</translation>
    </message>
    <message>
        <source>  E = Edit current playlist;</source>
        <translation>  E = modifier la liste de lecture en cours ;</translation>
    </message>
    <message>
        <source>  H = Hide window completely;</source>
        <translation>  H = masquer complètement la fenêtre ;</translation>
    </message>
    <message>
        <source>  &lt; or , = Previous fragment;</source>
        <translation>  &lt; ou , = morceau précédent ;</translation>
    </message>
    <message>
        <source>  &gt; or . = Next fragment;</source>
        <translation>  &gt; ou . = morceau suivant ;</translation>
    </message>
    <message>
        <source>  O = Open file;</source>
        <translation>  O = ouvrir un fichier ;</translation>
    </message>
    <message>
        <source>  P = Play/Pause fragment;</source>
        <translation>  P = lire/mettre en pause le morceau ;</translation>
    </message>
    <message>
        <source>Zendrel also has tray icon ( there, in bottom-right </source>
        <translation>Zendrel a aussi une icône dans la zone de notification ( là, en bas à droite </translation>
    </message>
    <message>
        <source>corner of the screen).</source>
        <translation>de l’écran).</translation>
    </message>
    <message>
        <source>If you click on it Zendrel toggles play/pause.</source>
        <translation>Un clic dessus bascule entre lecture et pause.</translation>
    </message>
    <message>
        <source>If you double click - Zendrel window becomes visible.</source>
        <translation>Un double-clic - la fenêtre de Zendrel apparaît.</translation>
    </message>
    <message>
        <source>If you right-click on tray icon then popup menu appears.</source>
        <translation>Un clic droit sur l’icône ouvre un menu.</translation>
    </message>
    <message>
        <source>You can load (create) and edit playlists i.e. lists of </source>
        <translation>Vous pouvez charger (créer) et modifier des listes de lecture, c.-à-d. des listes de </translation>
    </message>
    <message>
        <source>files to play with playlist editor and you can choose </source>
        <translation>fichiers à lire, avec l’éditeur de listes, et vous pouvez choisir </translation>
    </message>
    <message>
        <source>what file to play from combobox in bottom toolbar of </source>
        <translation>le fichier à lire dans la liste déroulante de la barre d’outils du bas de </translation>
    </message>
    <message>
        <source>Zendrel.</source>
        <translation>Zendrel.</translation>
    </message>
    <message>
        <source>Zendrel supports drug&apos;n&apos;drop to play file </source>
        <translation>Zendrel accepte le glisser-déposer pour lire un fichier </translation>
    </message>
    <message>
        <source>in main window and in playlist editor. </source>
        <translation>dans la fenêtre principale et dans l’éditeur de listes. </translation>
    </message>
    <message>
        <source>Command line parameter also supported.</source>
        <translation>Les paramètres de ligne de commande sont aussi acceptés.</translation>
    </message>
    <message>
        <source>Added options button:</source>
        <translation>Nouveau bouton Options :</translation>
    </message>
    <message>
        <source> - High Priority - player gets higher execution priority</source>
        <translation> - Priorité haute - le lecteur obtient une priorité d’exécution plus élevée</translation>
    </message>
    <message>
        <source>over other programs and plays files more smoothly.</source>
        <translation>que les autres programmes et lit les fichiers plus régulièrement.</translation>
    </message>
    <message>
        <source> - Continuous Play - player cycles playlist, i.e. after</source>
        <translation> - Lecture continue - le lecteur reboucle la liste, c.-à-d. qu’après</translation>
    </message>
    <message>
        <source>the last file played it plays first file again.</source>
        <translation>le dernier fichier il rejoue le premier.</translation>
    </message>
    <message>
        <source>Try it and enjoy!</source>
        <translation>Essayez-le et profitez-en !</translation>
    </message>
    <message>
        <source>December 5, 1997</source>
        <translation>5 décembre 1997</translation>
    </message>
    <message>
        <source>Next versions can become shareware.</source>
        <translation>Les prochaines versions pourront devenir des partagiciels.</translation>
    </message>
    <message>
        <source>Any comments, please, send to </source>
        <translation>Vos remarques, s’il vous plaît, à </translation>
    </message>
    <message>
        <source>Zendrel is the wrapper</source>
        <translation>Zendrel est l’enveloppe</translation>
    </message>
    <message>
        <source>of Microsoft ActiveMovie</source>
        <translation>du contrôle Microsoft</translation>
    </message>
    <message>
        <source>control.</source>
        <translation>ActiveMovie.</translation>
    </message>
    <message>
        <source>Zendrel allows you control</source>
        <translation>Zendrel vous permet de piloter</translation>
    </message>
    <message>
        <source>ActiveMovie manually or</source>
        <translation>ActiveMovie à la main ou</translation>
    </message>
    <message>
        <source>through playlists.</source>
        <translation>par des listes de lecture.</translation>
    </message>
    <message>
        <source>About Zendrel</source>
        <translation>À propos de Zendrel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Go to Active Movie</source>
        <translation>Aller à Active Movie</translation>
    </message>
    <message>
        <source>Go to Zendrel</source>
        <translation>Aller à Zendrel</translation>
    </message>
    <message>
        <source>Zendrel is currently in testing stage, so any help is greatly appreciated. Enjoy!</source>
        <translation>Zendrel est encore en phase de test : toute aide est donc la bienvenue. Bonne écoute !</translation>
    </message>
    <message>
        <source>Author: %1</source>
        <translation>Auteur : %1</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Distribution</source>
        <translation>Distribution</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Register file types</source>
        <translation>Associer les types de fichiers</translation>
    </message>
    <message>
        <source>Version %1.%2</source>
        <translation>Version %1.%2</translation>
    </message>
    <message>
        <source>Compiled %1</source>
        <translation>Compilé le %1</translation>
    </message>
    <message>
        <source>Unregister file types</source>
        <translation>Dissocier les types de fichiers</translation>
    </message>
</context>
<context>
    <name>TActiveMovie</name>
    <message>
        <source>Open a file or drop one here</source>
        <translation>Ouvrez un fichier ou déposez-en un ici</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c’est un dossier</translation>
    </message>
    <message>
        <source>No medium is open</source>
        <translation>Aucun média n’est ouvert</translation>
    </message>
    <message>
        <source>the media engine quit</source>
        <translation>le moteur multimédia s’est arrêté</translation>
    </message>
    <message>
        <source>it is a list of media</source>
        <translation>c’est une liste de médias</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>Impossible d’ouvrir « %1 » : %2</translation>
    </message>
    <message>
        <source>Cannot play: %1</source>
        <translation>Lecture impossible : %1</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>introuvable</translation>
    </message>
    <message>
        <source>Speed %1×</source>
        <translation>Vitesse %1×</translation>
    </message>
    <message>
        <source>Track %1</source>
        <translation>Piste %1</translation>
    </message>
    <message>
        <source>Audio: %1</source>
        <translation>Audio : %1</translation>
    </message>
    <message>
        <source>Audio off</source>
        <translation>Audio désactivé</translation>
    </message>
    <message>
        <source>Subtitles: %1</source>
        <translation>Sous-titres : %1</translation>
    </message>
    <message>
        <source>Subtitles off</source>
        <translation>Sous-titres désactivés</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Volume %1%</source>
        <translation>Volume %1 %</translation>
    </message>
    <message>
        <source>The medium has no picture to save</source>
        <translation>Le média n’a pas d’image à enregistrer</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connexion…</translation>
    </message>
    <message>
        <source>Chapter %1</source>
        <translation>Chapitre %1</translation>
    </message>
    <message>
        <source>The medium has no chapter %1</source>
        <translation>Le média n’a pas de chapitre %1</translation>
    </message>
    <message>
        <source>A–B loop: %1 – %2</source>
        <translation>Boucle A–B : %1 – %2</translation>
    </message>
    <message>
        <source>Loop A: %1</source>
        <translation>Boucle A : %1</translation>
    </message>
    <message>
        <source>Loop B: %1</source>
        <translation>Boucle B : %1</translation>
    </message>
    <message>
        <source>A–B loop off</source>
        <translation>Boucle A–B désactivée</translation>
    </message>
    <message>
        <source>Subtitle delay: %1</source>
        <translation>Décalage des sous-titres : %1</translation>
    </message>
    <message>
        <source>Audio delay: %1</source>
        <translation>Décalage audio : %1</translation>
    </message>
    <message>
        <source>Unknown aspect ratio &quot;%1&quot;</source>
        <translation>Format d’image inconnu « %1 »</translation>
    </message>
    <message>
        <source>Aspect: Auto</source>
        <translation>Format : automatique</translation>
    </message>
    <message>
        <source>Aspect: %1</source>
        <translation>Format : %1</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>The sound device &quot;%1&quot; is not there</source>
        <translation>Le périphérique audio « %1 » est absent</translation>
    </message>
    <message>
        <source>Audio device: %1</source>
        <translation>Périphérique audio : %1</translation>
    </message>
    <message>
        <source>The audio device &quot;%1&quot; is not there: playing on the automatic one</source>
        <translation>Le périphérique audio « %1 » est absent : lecture sur le périphérique automatique</translation>
    </message>
    <message>
        <source>not found on the server</source>
        <translation>introuvable sur le serveur</translation>
    </message>
    <message>
        <source>access denied by the server (error %1)</source>
        <translation>accès refusé par le serveur (erreur %1)</translation>
    </message>
    <message>
        <source>the server failed (error %1)</source>
        <translation>le serveur a échoué (erreur %1)</translation>
    </message>
    <message>
        <source>too many redirects</source>
        <translation>trop de redirections</translation>
    </message>
    <message>
        <source>redirected to an address that is not played</source>
        <translation>redirigé vers une adresse qui n’est pas lue</translation>
    </message>
    <message>
        <source>the server refused the connection</source>
        <translation>le serveur a refusé la connexion</translation>
    </message>
    <message>
        <source>no server of that name was found</source>
        <translation>aucun serveur de ce nom n’a été trouvé</translation>
    </message>
    <message>
        <source>the server did not answer</source>
        <translation>le serveur n’a pas répondu</translation>
    </message>
    <message>
        <source>the server refused it (error %1)</source>
        <translation>le serveur a refusé (erreur %1)</translation>
    </message>
    <message>
        <source>The frame could not be taken from the medium</source>
        <translation>L’image n’a pas pu être prise du média</translation>
    </message>
    <message>
        <source>The frame could not be saved to %1: %2</source>
        <translation>L’image n’a pas pu être enregistrée dans %1 : %2</translation>
    </message>
</context>
<context>
    <name>TMprisService</name>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>Impossible d’ouvrir « %1 » : %2</translation>
    </message>
    <message>
        <source>it is not a URI; %1</source>
        <translation>ce n’est pas une URI ; %1</translation>
    </message>
</context>
<context>
    <name>TPlayList</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Impossible d’ouvrir le fichier %1</translation>
    </message>
</context>
<context>
    <name>TPlayerForm</name>
    <message>
        <source>Open &amp;URL…</source>
        <translation>Ouvrir une &amp;URL…</translation>
    </message>
    <message>
        <source>Reopen</source>
        <translation>Rouvrir</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Masquer</translation>
    </message>
    <message>
        <source>&amp;Minimize</source>
        <translation>&amp;Réduire</translation>
    </message>
    <message>
        <source>&amp;Original</source>
        <translation>&amp;Originale</translation>
    </message>
    <message>
        <source>&amp;Double Original</source>
        <translation>&amp;Double de l’originale</translation>
    </message>
    <message>
        <source>1/2 Screen</source>
        <translation>1/2 écran</translation>
    </message>
    <message>
        <source>1/4 Screen</source>
        <translation>1/4 écran</translation>
    </message>
    <message>
        <source>1/16 Screen</source>
        <translation>1/16 écran</translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation>&amp;Plein écran</translation>
    </message>
    <message>
        <source>&amp;High Priority</source>
        <translation>Priorité &amp;haute</translation>
    </message>
    <message>
        <source>&amp;Continuous Play</source>
        <translation>Lecture &amp;continue</translation>
    </message>
    <message>
        <source>&amp;Resume Playback</source>
        <translation>&amp;Reprendre la lecture</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;Play/Pause</source>
        <translation>&amp;Lecture/Pause</translation>
    </message>
    <message>
        <source>P&amp;revious</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>File Zendrel Toolbar</source>
        <translation>Barre Fichier de Zendrel</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>Edit playlist</source>
        <translation>Modifier la liste de lecture</translation>
    </message>
    <message>
        <source>Hide window</source>
        <translation>Masquer la fenêtre</translation>
    </message>
    <message>
        <source>Change Display</source>
        <translation>Changer l’affichage</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Select Zendrel Toolbar</source>
        <translation>Barre Sélection de Zendrel</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Play list</source>
        <translation>Liste de lecture</translation>
    </message>
    <message>
        <source>ActiveMovie control is not installed or not regitered!</source>
        <translation>Le contrôle ActiveMovie n’est pas installé ou pas enregistré !</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>The command line cannot be handed over</source>
        <translation>La ligne de commande ne peut pas être transmise</translation>
    </message>
    <message>
        <source>Open URL</source>
        <translation>Ouvrir une URL</translation>
    </message>
    <message>
        <source>URL of the stream or file:</source>
        <translation>URL du flux ou du fichier :</translation>
    </message>
    <message>
        <source>Left out: %1</source>
        <translation>Laissé de côté : %1</translation>
    </message>
    <message>
        <source>Resumed at %1</source>
        <translation>Reprise à %1</translation>
    </message>
    <message>
        <source>Always on Top</source>
        <translation>Toujours au premier plan</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Lecture aléatoire</translation>
    </message>
    <message>
        <source>Repeat One</source>
        <translation>Répéter le morceau</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Toujours au premier plan</translation>
    </message>
    <message>
        <source>Not on top</source>
        <translation>Plus au premier plan</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>Impossible d’ouvrir « %1 » : %2</translation>
    </message>
    <message>
        <source>not a URL; %1</source>
        <translation>ce n’est pas une URL ; %1</translation>
    </message>
    <message>
        <source>Cannot find: %1</source>
        <translation>Introuvable : %1</translation>
    </message>
    <message>
        <source>Cannot open: %1</source>
        <translation>Impossible d’ouvrir : %1</translation>
    </message>
    <message>
        <source>Playing a film</source>
        <translation>Lecture d’un film</translation>
    </message>
    <message>
        <source>Shuffle on</source>
        <translation>Lecture aléatoire activée</translation>
    </message>
    <message>
        <source>Shuffle off</source>
        <translation>Lecture aléatoire désactivée</translation>
    </message>
    <message>
        <source>Repeat One on</source>
        <translation>Répéter le morceau activé</translation>
    </message>
    <message>
        <source>Repeat One off</source>
        <translation>Répéter le morceau désactivé</translation>
    </message>
</context>
<context>
    <name>TRegIniFile</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossible d’écrire les données de « %1 »</translation>
    </message>
    <message>
        <source>Failed to create key %1</source>
        <translation>Impossible de créer la clé %1</translation>
    </message>
</context>
<context>
    <name>TformPLEditor</name>
    <message>
        <source>Load play list from file</source>
        <translation>Charger une liste de lecture depuis un fichier</translation>
    </message>
    <message>
        <source>Save play list to file</source>
        <translation>Enregistrer la liste de lecture dans un fichier</translation>
    </message>
    <message>
        <source>Clear play list</source>
        <translation>Vider la liste de lecture</translation>
    </message>
    <message>
        <source>Insert files into play list</source>
        <translation>Insérer des fichiers dans la liste de lecture</translation>
    </message>
    <message>
        <source>Delete line</source>
        <translation>Supprimer la ligne</translation>
    </message>
    <message>
        <source>Sort lines</source>
        <translation>Trier les lignes</translation>
    </message>
    <message>
        <source>Confirm changes</source>
        <translation>Valider les modifications</translation>
    </message>
    <message>
        <source>Cancel changes</source>
        <translation>Annuler les modifications</translation>
    </message>
    <message>
        <source>Play List Editor</source>
        <translation>Éditeur de listes de lecture</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Impossible de créer le fichier %1</translation>
    </message>
    <message>
        <source>Cancel changes?</source>
        <translation>Annuler les modifications ?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Play list lines</source>
        <translation>Lignes de la liste de lecture</translation>
    </message>
</context>
</TS>
