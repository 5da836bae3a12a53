       k     ppp        r                       QQQQQQQQKQQQQQQ 
