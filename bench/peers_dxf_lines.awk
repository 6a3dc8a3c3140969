# The peer: DXF LINE entities from a Selig file, one per pair of neighbouring points, as velmora writes them.
BEGIN { ORS = "\r\n"; print "0"; print "SECTION"; print "2"; print "ENTITIES" }
NR == 1 { next }
NF >= 2 {
    if (have) {
        print "0"; print "LINE"; print "8"; print "0"
        printf "10\r\n%.5f\r\n20\r\n%.5f\r\n30\r\n0.00000\r\n", px, py
        printf "11\r\n%.5f\r\n21\r\n%.5f\r\n31\r\n0.00000\r\n", $1, $2
    }
    px = $1; py = $2; have = 1
}
END { print "0"; print "ENDSEC"; print "0"; print "EOF" }
