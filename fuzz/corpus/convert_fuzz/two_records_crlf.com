ALARMPROTOKOLL  NCU 1  Maschine: BAZ 3          Stand 13.11.12 14:02
Alarmhistorie, aelteste Meldung zuerst
Nummer  Kommen      Gehen     Löschen    Text
----------------------------------------
  70001213.11.12 - 13.11.12  RESET      :   Schutztür offen - Vorschub
  08:15:00  08:20:30                      gesperrt, bitte Tür schließen
   2500013.11.12 - 13.11.12  POWER ON   :   Achse X1 Hardwarefehler
  09:01:12  09:44:50                      aktiver Geber
                                         weiter
