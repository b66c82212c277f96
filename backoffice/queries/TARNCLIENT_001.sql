-- Server date and time: the business date joined with the server's clock.
select to_date(to_char(sf_init_date)||to_char(sf_get_inttime,'fm000000'),'yyyymmddhh24miss') dt from dual
