-- What a script computes that the C library's locale could change: string
-- order, character classes, case, dates, numbers and the locale's own name.
-- Stock Lua 5.1 runs in the C locale whatever the player's is.
local words = {"b", "a", "B", "\225", "A", "\193"}
table.sort(words)
print("a" < "B", os.date("!%A %B %c", 0), string.byte(string.upper("\225")), string.byte(string.lower("\193")),
    ("\225"):find("%a"), table.concat(words, ","), 2.5, os.setlocale())
