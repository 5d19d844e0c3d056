polmea voluntary_ctxt_switches:	1741
QXcbEventQueue voluntary_ctxt_switches:	142
SDLAudioP2 voluntary_ctxt_switches:	675
QDBusConnection voluntary_ctxt_switches:	3
Thread (pooled) voluntary_ctxt_switches:	6
Thread (pooled) voluntary_ctxt_switches:	5
Thread (pooled) voluntary_ctxt_switches:	3
Thread (pooled) voluntary_ctxt_switches:	3
