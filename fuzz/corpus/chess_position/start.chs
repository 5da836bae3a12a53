rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR
