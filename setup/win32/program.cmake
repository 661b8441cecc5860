# setup_karvelo.exe: its start, its payloads and its silent run.
