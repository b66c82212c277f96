-- Internal ratings of securities, the latest first.
select * from tstockappraise where 1=1 {conditions} {ordList:fields|order by l_date desc, l_serial_no desc}
