# The page in headless Chromium: the random input through the browser's real
# input, against the site and against its twin whose result box refuses
# every put.
jadwal_add_random_input(web PROGRAM ${PROJECT_BINARY_DIR}/site
                        FAULTY ${PROJECT_BINARY_DIR}/site-put_fails)
