# Writes OUT = "OGSL" followed by the bytes of IN.
file(READ ${IN} text)
file(WRITE ${OUT}.tmp "OGSL${text}")
file(RENAME ${OUT}.tmp ${OUT})
