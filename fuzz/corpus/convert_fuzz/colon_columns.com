ALARMPROTOKOLL  NCU 1  Maschine: BAZ 3          Stand 13.11.12 14:02
Alarmhistorie, aelteste Meldung zuerst
Nummer  Kommen      Gehen     Löschen    Text
----------------------------------------
                                       : text
   1020813.11.12             QUIT       :   Kanal 1
  10:00:00
   1020813.11.12             NCSTART   :   ohne Gehen
