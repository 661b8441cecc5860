; Alarmtexte Kanal 1 / Achsen
10000 0 0 "Optionale Funktion nicht freigeschaltet"
25040 0 0 "Achse %1 Stillstandsüberwachung"
700012 0 0 "Schutztür offen"
