ALARMPROTOKOLL  NCU 1  Maschine: BAZ 3          Stand 13.11.12 14:02
Alarmhistorie, aelteste Meldung zuerst
Nummer  Kommen      Gehen     Löschen    Text
----------------------------------------
nur Text
  08:15:00  08:20:30
