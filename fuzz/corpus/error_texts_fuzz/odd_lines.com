700105 0 0 "nur ein Anführungszeichen
"ohne Blank"
12345 ohne Anfuehrungszeichen
"a b" "c"
