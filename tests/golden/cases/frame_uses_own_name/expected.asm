*TAV11 Output
